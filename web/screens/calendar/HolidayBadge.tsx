import type { HolidayMark } from "../../holidays/holidayIndex";
import type { UiLanguage } from "../../words/languages";
import { holidayBadge } from "../../holidays/holidayText";

/** "Off" or "Work" on a marked day of the grid or the week list. */
export function HolidayBadge({ language, mark }: { language: UiLanguage; mark: HolidayMark | undefined }) {
  if (!mark) return null;
  return <span className={`hol ${mark.kind}`}>{holidayBadge(language, mark.kind)}</span>;
}
