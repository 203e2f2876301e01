/**
 * The "Pick a Day" tab: the days of the coming months that the almanac lists
 * as favourable for everything chosen. Results always carry the choice they
 * were filtered by, so no list ever stands under a label it does not match.
 */
import { useEffect, useRef, useState } from "react";
import { openDataPack } from "../calendar-core/dataPackRuntime";
import { FINDER_ACTIVITIES, type FinderActivity } from "../calendar-core/dayFinderActivities";
import { filterFinderDays } from "../calendar-core/dayFinderRules";
import { daysInSpan, FINDER_SPANS, type FinderSpan } from "../calendar-core/dayFinderSpan";
import { parseDayKey, todayString, type DayKey } from "../calendar-core/dayKey";
import { holidayRegionFor } from "../holidays/holidayRegionNames";
import { useHolidays } from "../holidays/holidayStore";
import { EventEditor } from "./schedule/EventEditor";
import { newAllDayEvent } from "../schedule/newEvent";
import type { CatalogKey } from "../words/catalog";
import { useSettings } from "../settings/settingsStore";
import { translate } from "../words/translate";
import { shareFoundDayImage } from "./share/shareDayImage";
import { activityNamesLabel } from "./finder/finderLabels";
import { scanDays, type ScannedDay } from "./finder/finderScan";
import { FoundDayRow, foundDayFacts, type FoundDayFacts } from "./finder/FoundDayRow";
import { SpanPicker } from "./finder/SpanPicker";

export interface DayFinderScreenProps {
  /** Opens a found day in the calendar. */
  readonly onOpenDay: (date: DayKey) => void;
}

interface Choice {
  readonly activities: ReadonlySet<FinderActivity>;
  readonly betterOnly: boolean;
}

interface Scan {
  readonly days: readonly ScannedDay[];
  /** Days of the span whose record could not be read: left out of `days`. */
  readonly unreadable: number;
}

interface Results extends Choice, Scan {}

interface CachedScan extends Scan {
  readonly key: string;
}

const filtered = (scan: Scan, choice: Choice): Results => ({
  ...choice,
  days: filterFinderDays(scan.days, choice.activities, choice.betterOnly),
  unreadable: scan.unreadable,
});

export function DayFinderScreen({ onOpenDay }: DayFinderScreenProps) {
  const settings = useSettings();
  const { language, region } = settings;
  const holidays = useHolidays();
  const t = (key: CatalogKey, params?: Record<string, string | number>) => translate(language, key, params);

  const [span, setSpan] = useState<FinderSpan>(FINDER_SPANS[0]);
  const [choice, setChoice] = useState<Choice>({ activities: new Set(), betterOnly: false });
  const [results, setResults] = useState<Results | null>(null);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [failed, setFailed] = useState(false);
  const [editorDay, setEditorDay] = useState<DayKey | null>(null);
  const [savedName, setSavedName] = useState<string | null>(null);
  const cache = useRef<CachedScan | null>(null);
  const generation = useRef(0);
  // The choice in force now, for a scan that finishes after it changed.
  const currentChoice = useRef(choice);
  currentChoice.current = choice;
  const resultsBlock = useRef<HTMLDivElement>(null);

  const today = todayString();
  const searchKey = `${today}-${span}-${language}-${region}`;
  const primary = holidayRegionFor(region, settings.overseasCountry);

  // Leaving the screen overtakes a running scan.
  useEffect(() => () => void (generation.current += 1), []);

  // A new day, language or region needs a new scan: no stale list stays up.
  useEffect(() => {
    if (cache.current && cache.current.key !== searchKey) {
      generation.current += 1;
      cache.current = null;
      setResults(null);
      setProgress(null);
    }
  }, [searchKey]);

  const resultCount = results?.days.length;
  useEffect(() => {
    if (resultCount === undefined) return;
    const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
    resultsBlock.current?.scrollIntoView?.({ behavior: reduced ? "auto" : "smooth", block: "start" });
  }, [resultCount]);

  const updateChoice = (next: Choice) => {
    setChoice(next);
    if (results) setResults(cache.current?.key === searchKey ? filtered(cache.current, next) : null);
  };

  const toggle = (activity: FinderActivity) => {
    const activities = new Set(choice.activities);
    if (!activities.delete(activity)) activities.add(activity);
    updateChoice({ ...choice, activities });
  };

  const chooseSpan = (next: FinderSpan) => {
    if (next === span) return;
    setSpan(next);
    generation.current += 1;
    setResults(null);
    setProgress(null);
  };

  const search = async () => {
    if (choice.activities.size === 0) return;
    // A scan that missed days is read again: a press of "Find days" is the user's retry.
    if (cache.current?.key === searchKey && cache.current.unreadable === 0) {
      setResults(filtered(cache.current, choice));
      return;
    }
    const mine = ++generation.current;
    const isCurrent = () => generation.current === mine;
    const days = daysInSpan(today, span);
    setFailed(false);
    setSavedName(null);
    setProgress({ done: 0, total: days.length });
    let pack;
    try {
      pack = await openDataPack(language, region);
    } catch {
      if (isCurrent()) {
        setProgress(null);
        setFailed(true);
      }
      return;
    }
    // A press of "Find days" is the user's retry: years that failed to download are tried again.
    pack.retryFailedYears();
    const outcome = await scanDays(days, (y, m, d) => pack.day(y, m, d), isCurrent, (done) => setProgress({ done, total: days.length }));
    if (outcome.kind === "overtaken") return;
    setProgress(null);
    // Not one day read: the same as a pack that cannot be opened.
    if (outcome.unreadable === days.length && days.length > 0) {
      setResults(null);
      setFailed(true);
      return;
    }
    cache.current = { key: searchKey, days: outcome.days, unreadable: outcome.unreadable };
    setResults(filtered(cache.current, currentChoice.current));
  };

  const noticeYears = [...new Set(daysInSpan(today, span).map((day) => parseDayKey(day)[0]))].filter(
    (year) => primary !== undefined && holidays.status(year, primary).kind === "notYetAnnounced",
  );

  const share = (day: ScannedDay, facts: FoundDayFacts, names: string) => {
    shareFoundDayImage(language, {
      names,
      date: day.date,
      fullDate: facts.fullDate,
      lunar: day.lunar,
      tier: day.rating,
      holiday: facts.holiday?.text ?? null,
      distance: facts.distance,
    }).then(
      (name: string | null) => void (name !== null && setSavedName(name)),
      () => {},
    );
  };

  const searching = progress !== null;
  const resultNames = results ? activityNamesLabel(language, results.activities) : "";
  return (
    <section className="page pick">
      <h1 className="screen-title">{t("DayFinderStrings.title")}</h1>
      <p>{t("DayFinderStrings.intro")}</p>
      <p className="footnote">{t("DayFinderStrings.reference")}</p>

      <h2 className="group-title" id="pick-range-title">{t("DayFinderStrings.rangeTitle")}</h2>
      <SpanPicker language={language} span={span} labelledBy="pick-range-title" onChoose={chooseSpan} />

      <h2 className="group-title">{t("DayFinderStrings.activitiesTitle")}</h2>
      <div className="pick-grid">
        {FINDER_ACTIVITIES.map((activity) => {
          const on = choice.activities.has(activity);
          return (
            <button key={activity} type="button" className={on ? "pick-item on" : "pick-item"} role="checkbox" aria-checked={on} onClick={() => toggle(activity)}>
              <span className="pick-mark" aria-hidden="true">{on ? "✓" : ""}</span>
              {t(`DayFinderStrings.activity.${activity}`)}
            </button>
          );
        })}
      </div>
      <label className="check">
        <input type="checkbox" checked={choice.betterOnly} onChange={(event) => updateChoice({ ...choice, betterOnly: event.target.checked })} />
        {t("DayFinderStrings.betterOnly")}
      </label>
      <p className="footnote">{t("DayFinderStrings.activitiesNote")}</p>
      <button type="button" className="btn-primary pick-go" disabled={choice.activities.size === 0 || searching} onClick={() => void search()}>
        {t("DayFinderStrings.search")}
      </button>
      {choice.activities.size === 0 && <p className="footnote">{t("DayFinderStrings.chooseFirst")}</p>}
      {progress && (
        <div className="pick-progress">
          <progress value={progress.done} max={Math.max(progress.total, 1)} />
          <p className="footnote" aria-live="polite">
            {t("DayFinderStrings.progress", { done: progress.done, total: progress.total })}
          </p>
        </div>
      )}
      {failed && !searching && <p className="footnote" role="status">{t("DayUnavailableStrings.retry")}</p>}

      {results && (
        <div className="pick-results" ref={resultsBlock}>
          <h2 className="group-title">{t("DayFinderStrings.resultsTitle")}</h2>
          <p className="pick-found" role="status">
            {language === "en" && results.days.length === 1 ? "1 day found" : t("DayFinderStrings.found", { n: results.days.length })}
          </p>
          <p className="footnote">{t("DayFinderStrings.favourableFor", { names: resultNames })}</p>
          {results.unreadable > 0 && (
            <p className="footnote pick-unreadable" role="status">
              {t("DayFinderStrings.unreadable", { n: results.unreadable, s: results.unreadable === 1 ? "" : "s" })}{" "}
              <button type="button" className="link" disabled={searching} onClick={() => void search()}>
                {t("DayUnavailableStrings.retry")}
              </button>
            </p>
          )}
          {noticeYears.map((year) => (
            <p className="footnote" key={year}>{t("HolidayStrings.finderNotice", { y: year })}</p>
          ))}
          {results.days.length === 0 ? (
            // "No day suits" would be untrue of the days that could not be read.
            results.unreadable === 0 && <p className="empty">{t("DayFinderStrings.empty")}</p>
          ) : (
            <ul className="pick-list">
              {results.days.map((day) => {
                const facts = foundDayFacts(language, day, primary === undefined ? undefined : holidays.mark(day.date, primary), today);
                return (
                  <FoundDayRow
                    key={day.date}
                    language={language}
                    day={day}
                    facts={facts}
                    onOpen={onOpenDay}
                    onAdd={setEditorDay}
                    onShare={(found, shown) => share(found, shown, resultNames)}
                  />
                );
              })}
            </ul>
          )}
          {savedName !== null && <p className="footnote" role="status">{t("Desktop.shareSaved", { name: savedName })}</p>}
          <p className="footnote">{t("DayFinderStrings.reference")}</p>
          <p className="footnote">{t("Labels.disclaimer")}</p>
        </div>
      )}
      {editorDay !== null && results && (
        <EventEditor record={newAllDayEvent(editorDay, resultNames, t("DayFinderStrings.eventNote"))} occurrence={null} onClose={() => setEditorDay(null)} />
      )}
    </section>
  );
}
