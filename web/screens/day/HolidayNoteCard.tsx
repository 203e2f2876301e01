import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import type { HolidayMark } from "../../holidays/holidayIndex";
import type { HolidayNote } from "../../holidays/holidayNotes";
import { holidayNotesForDay } from "../../holidays/holidayNotes";
import { useHolidays } from "../../holidays/holidayStore";
import { isHolidayRegion } from "../../holidays/holidayRegions";
import type { UiLanguage } from "../../words/languages";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { holidayRegionFor, regionName } from "../../holidays/holidayRegionNames";
import { holidayLine, holidaySourceLine } from "../../holidays/holidayText";
import {
  regionalFestivalGroup,
  regionalFestivalName,
  regionalFestivalsOn,
  type FestivalLunarDay,
} from "../../holidays/regionalFestivals";
import { openExternal } from "../links/openExternal";

/** Only an https source is offered as a link. */
const LINKABLE_SOURCE = "https://";

function MarkLines({ language, mark, day }: { language: UiLanguage; mark: HolidayMark; day: DayKey }) {
  const source = mark.source;
  const sourceLine = source ? holidaySourceLine(language, source) : null;
  const url = source?.url;
  return (
    <>
      <div className="holiday-line">{holidayLine(language, mark, day)}</div>
      {sourceLine !== null &&
        (url?.startsWith(LINKABLE_SOURCE) ? (
          <button type="button" className="link footnote holiday-src" onClick={() => void openExternal(url)}>
            {sourceLine}
          </button>
        ) : (
          <div className="footnote">{sourceLine}</div>
        ))}
    </>
  );
}

function noteText(language: UiLanguage, note: Exclude<HolidayNote, { kind: "mark" }>): string {
  switch (note.kind) {
    case "notYetAnnounced":
      return translate(language, "HolidayStrings.notYetAnnounced", { y: note.year });
    case "notCovered":
      return translate(language, "HolidayStrings.notCovered", { y: note.from });
    case "lateDecember":
      return translate(language, "HolidayStrings.lateDecember", { y: note.nextYear });
  }
}

/** The day's lunar date as the festivals need it, once the lunar table is loaded. */
function festivalLunarDay(lunar: LunarMonthTable | null, day: DayKey): FestivalLunarDay | undefined {
  const date = lunar?.lunarEquivalent(day);
  if (!lunar || !date) return undefined;
  return { ...date, monthLength: lunar.monthLength(date.year, date.month, date.isLeap) ?? undefined };
}

export interface HolidayNoteCardProps {
  readonly date: DayKey;
  readonly lunar: LunarMonthTable | null;
}

/** The day's holidays of the primary and extra regions and its regional festivals; nothing when there are none. */
export function HolidayNoteCard({ date: day, lunar }: HolidayNoteCardProps) {
  const { language, region, overseasCountry, extraHolidayRegions, showEthnicFestivals } = useSettings();
  const index = useHolidays();
  const primary = holidayRegionFor(region, overseasCountry);
  const notes = primary ? holidayNotesForDay(index, day, primary) : [];
  const extras = extraHolidayRegions.flatMap((code) => {
    if (code === primary || !isHolidayRegion(code)) return [];
    const mark = index.mark(day, code);
    return mark ? [{ code, mark }] : [];
  });
  const festivals = showEthnicFestivals ? regionalFestivalsOn(day, festivalLunarDay(lunar, day)) : [];
  if (notes.length === 0 && extras.length === 0 && festivals.length === 0) return null;

  return (
    <div className="card holiday-note">
      {notes.map((note, i) =>
        note.kind === "mark" ? (
          <MarkLines key={i} language={language} mark={note.mark} day={day} />
        ) : (
          <div key={i} className="footnote">
            {noteText(language, note)}
          </div>
        ),
      )}
      {extras.map(({ code, mark }) => (
        <div key={code} className="holiday-line">
          {`${regionName(language, code)} · ${holidayLine(language, mark, day)}`}
        </div>
      ))}
      {festivals.map((festival, i) => (
        <div key={i} className="holiday-line">
          {`${regionalFestivalGroup(festival, language)} · ${regionalFestivalName(festival, language)}`}
        </div>
      ))}
    </div>
  );
}
