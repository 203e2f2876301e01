import type { ElementType } from "react";
import type { SunTimes } from "../../astronomy/sunTimes";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { daylightLine, sunriseSunsetLine } from "./skyText";

interface SunLinesProps {
  readonly language: UiLanguage;
  readonly times: SunTimes;
  /** The card writes paragraphs ("sky-sun", "footnote"); a city row writes a line and a small day length. */
  readonly line: { readonly as: ElementType; readonly className?: string };
  readonly daylight: { readonly as: ElementType; readonly className?: string };
}

/** Sunrise and sunset with the day length, or the one line of a day the sun never sets or never rises. */
export function SunLines({ language, times, line: { as: Line, className: lineClass }, daylight }: SunLinesProps) {
  if (times.polarState !== "normal") {
    const key = times.polarState === "midnightSun" ? "SunTimesStrings.midnightSun" : "SunTimesStrings.polarNight";
    return <Line className={lineClass}>{translate(language, key)}</Line>;
  }
  const Daylight = daylight.as;
  return (
    <>
      <Line className={lineClass}>{sunriseSunsetLine(language, times)}</Line>
      <Daylight className={daylight.className}>{daylightLine(language, times.daylightMinutes)}</Daylight>
    </>
  );
}
