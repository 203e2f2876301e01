/** The day page's sky card: the moon of the day, the sun of the user's city and the way into the sheets. */
import { memo } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { deviceTimeZone } from "../../astronomy/timeZones";
import { updateSettings, useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { CityPicker } from "./CityPicker";
import { MoonForecastSheet } from "./MoonForecastSheet";
import { SunTimesSheet } from "./SunTimesSheet";
import { SunLines } from "./SunLines";
import { cityName, moonAgeLine, moonShortDate } from "./skyText";
import { citySunTimesKept, moonOfDayKept } from "./skyOfDay";
import { useSunCity } from "./useSunCity";
import { useDayState } from "../day/useDayState";

type OpenSheet = "none" | "cityPicker" | "sunTimes" | "moonForecast";

/** Drawn again only for another day or a change of its settings, not whenever the day page is. */
export const SkyCard = memo(function SkyCard({ date }: { readonly date: DayKey }) {
  const { language } = useSettings();
  const city = useSunCity();
  // A sheet belongs to the day it was opened on.
  const [open, setOpen] = useDayState<OpenSheet>(date, "none");
  const close = () => setOpen("none");

  const zone = deviceTimeZone();
  // Worked out once per day, zone and city (often ahead), not again when a sheet opens or closes.
  const { moon, phases } = moonOfDayKept(date, zone);
  const sun = citySunTimesKept(city, date);

  return (
    <section className="card sky">
      <div className="block-title">{translate(language, "Labels.sky")}</div>
      <p className="sky-shape">{translate(language, `MoonStrings.shapeName.${moon.shape}`)}</p>
      <p className="footnote">{moonAgeLine(language, moon)}</p>
      <p className="footnote sky-place">📍 {cityName(language, city.key)}</p>
      <SunLines
        language={language}
        times={sun}
        line={{ as: "p", className: "sky-sun" }}
        daylight={{ as: "p", className: "footnote" }}
      />
      <button type="button" className="link sky-link" onClick={() => setOpen("cityPicker")}>
        {translate(language, "SunTimesStrings.pickCity")}
      </button>
      <ul className="sky-next">
        {phases.map((entry) => (
          <li key={entry.phase}>
            {translate(language, `MoonStrings.phaseName.${entry.phase}`)} <small>{moonShortDate(language, entry.date)}</small>
          </li>
        ))}
      </ul>
      <div className="sky-entries">
        <button type="button" className="link sky-link" onClick={() => setOpen("sunTimes")}>
          {translate(language, "SunTimesStrings.title")} ›
        </button>
        <button type="button" className="link sky-link" onClick={() => setOpen("moonForecast")}>
          {translate(language, "MoonStrings.forecastTitle")} ›
        </button>
      </div>
      {open === "cityPicker" && (
        <CityPicker
          exclude={[]}
          onPick={(key) => {
            updateSettings({ sunCity: key });
            close();
          }}
          onClose={close}
        />
      )}
      {open === "sunTimes" && <SunTimesSheet date={date} onClose={close} />}
      {open === "moonForecast" && <MoonForecastSheet date={date} onClose={close} />}
    </section>
  );
});
