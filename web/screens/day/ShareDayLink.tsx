/** The day page's "Share this day" link and the line that says what became of the image. */
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { dayHeaderFor, type DisplayPrefs } from "../../calendar-core/displayPrefs";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { toDayKey, type CalendarDate } from "../calendar/calendarDate";
import { shareDayImage, type ShareDayContent } from "../share/shareDayImage";
import { YIJI_COLLAPSED_LIMIT } from "./YiJiColumn";
import { shareTitleForDate } from "./shareTitleForDate";
import { useDayState } from "./useDayState";

/** What the day image shows of a day's record. */
export function shareDayContent(language: UiLanguage, record: AlmanacDay, date: CalendarDate, prefs: DisplayPrefs): ShareDayContent {
  const texts = (items: AlmanacDay["yi"]) => items.slice(0, YIJI_COLLAPSED_LIMIT).map((item) => item.text);
  return {
    title: shareTitleForDate(language, date),
    subtitle: dayHeaderFor(record, prefs),
    lunar: record.astronomical[1]?.text ?? null,
    term: record.termWithoutMoment?.text ?? null,
    yi: texts(record.yi),
    ji: texts(record.ji),
    date: toDayKey(date),
  };
}

type ShareState = { readonly kind: "idle" | "saving" | "failed" } | { readonly kind: "saved"; readonly name: string };

interface ShareDayLinkProps {
  readonly language: UiLanguage;
  readonly record: AlmanacDay;
  readonly date: CalendarDate;
  readonly prefs: DisplayPrefs;
}

const IDLE: ShareState = { kind: "idle" };

export function ShareDayLink({ language, record, date, prefs }: ShareDayLinkProps) {
  const [state, setState] = useDayState<ShareState>(toDayKey(date), IDLE);

  const share = async () => {
    const before = state;
    setState({ kind: "saving" });
    try {
      const name = await shareDayImage(language, shareDayContent(language, record, date, prefs));
      // A cancelled dialog shows nothing new; the last saved name stays.
      setState(name !== null ? { kind: "saved", name } : before.kind === "saved" ? before : IDLE);
    } catch {
      setState({ kind: "failed" });
    }
  };

  return (
    <>
      {/* Disabled while saving, so a second click cannot open a second dialog. */}
      <button type="button" className="link share-link" disabled={state.kind === "saving"} onClick={() => void share()}>
        {translate(language, "ShareStrings.share")}
      </button>
      {state.kind === "saved" && (
        <p className="footnote" role="status">
          {translate(language, "Desktop.shareSaved", { name: state.name })}
        </p>
      )}
      {state.kind === "failed" && (
        <p className="footnote share-error" role="alert">
          {translate(language, "Desktop.shareFailed")}
        </p>
      )}
    </>
  );
}
