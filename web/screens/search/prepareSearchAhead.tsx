/**
 * What the search sheet's first open and first keystroke would otherwise make
 * while the user waits, made ahead once the calendar is on screen, one small
 * step per idle period: first the style of the sheet and its rows (the
 * engine's first styling of an element kind is slow), then the collator and
 * date formats search reads with (a language's formats a step), the pack's
 * term dates and shown names, the names search compares, and a first search
 * over the real records, part by part (the web view runs code that has never
 * run slowly, and far faster once it has). Everything is kept where the sheet
 * finds it; a sheet opened before the end makes the rest itself, as it always
 * could.
 */
import type { ReactNode } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { openDataPack } from "../../calendar-core/dataPackRuntime";
import { parseDayKey, todayString } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { whenIdle, type IdleScheduler } from "../../calendar-core/prefetchPackYears";
import { inSupportedYears, searchCalendar } from "../../calendar-core/searchCalendar";
import { NO_SHOWN_NAMES, type ShownNames } from "../../calendar-core/searchIndex";
import { prepareTextComparison } from "../../calendar-core/searchText";
import { solarTermName, type SolarTermIndex } from "../../calendar-core/solarTermNames";
import { dateReadingSteps } from "../../calendar-core/writtenDate";
import { eventStore, reminderStore } from "../../schedule/stores";
import { afterNextPaint } from "../../shared/afterNextPaint";
import { noteIfLong } from "../../shared/idleSlices";
import { drawOutOfSight } from "../drawAhead";
import { mainAreaInSight } from "../mainArea";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";
import { searchEvents, searchReminders, searchSheetContext, sharedSearchNames, webViewDayMonthOrder } from "./sharedSearchRecords";
import { loadShownNames } from "./useShownNames";
import { loadTermDates } from "./useSolarTermDates";

export interface SearchAheadDeps {
  readonly open?: (language: UiLanguage, region: RegionKey) => Promise<DataPack>;
  readonly schedule?: IdleScheduler;
  /** Where sheets are drawn; the rows' style is prepared there (none: not prepared). */
  readonly sheetHost?: () => HTMLElement | null;
}

/**
 * Records of each kind the first search reads a step: the whole list at once
 * outlasts an idle slice by far, and the search's code runs as often either way.
 */
const SEARCHED_PER_STEP = 500;
/** A step's answer when it has more to do in the next idle period. */
const AGAIN = Symbol("again");

/** Starts the preparation for this language, region and lunar table; the answer stops it. */
export function prepareSearchAhead(
  language: UiLanguage,
  region: RegionKey,
  lunar: LunarMonthTable,
  { open = openDataPack, schedule = whenIdle, sheetHost = mainAreaInSight }: SearchAheadDeps = {},
): () => void {
  let stopped = false;
  const today = todayString();
  const thisYear = parseDayKey(today)[0];
  let pack: DataPack | null = null;
  let shown: ShownNames = NO_SHOWN_NAMES;
  let searched = 0;
  const dateReading = dateReadingSteps();

  const steps: (() => unknown)[] = [
    async () => {
      // The calendar reads this pack and today's year for its first view (the
      // same loads, shared): the steps start once that view can be drawn, and a paint later.
      pack = await open(language, region);
      await pack.day(...parseDayKey(today));
      await afterNextPaint();
    },
    // What an open in the first seconds would otherwise style itself comes first.
    ...SHEET_PARTS.map((part) => () => styleSheetPartAhead(sheetHost(), part)),
    prepareTextComparison,
    () => (dateReading.next().done ? undefined : AGAIN),
    webViewDayMonthOrder,
    () => loadTermDates(pack!, [thisYear, thisYear + 1].filter(inSupportedYears)),
    async () => void (shown = await loadShownNames(pack!, lunar, thisYear)),
    () => sharedSearchNames(language, shown),
    () => {
      const events = searchEvents(eventStore.get());
      const reminders = searchReminders(reminderStore.get(), today, lunar);
      const from = searched;
      searched += SEARCHED_PER_STEP;
      const context = searchSheetContext(
        language,
        today,
        lunar,
        events.slice(from, searched),
        reminders.slice(from, searched),
        sharedSearchNames(language, shown),
        new Map(),
      );
      // A name and a date: between them they take every path a keystroke takes.
      for (const typed of [solarTermName(0 as SolarTermIndex, language), today]) searchCalendar(typed, context);
      return searched < Math.max(events.length, reminders.length) ? AGAIN : undefined;
    },
  ];

  const run = (index: number) => {
    const step = steps[index];
    if (!step) return;
    schedule(async () => {
      if (stopped) return;
      let answer: unknown;
      const started = performance.now();
      try {
        const running = step();
        noteIfLong(`search made ahead, step ${index}`, started);
        answer = await running;
      } catch {
        // Only made ahead: the sheet makes what it needs itself.
        return;
      }
      run(answer === AGAIN ? index : index + 1);
    });
  };
  run(0);
  return () => {
    stopped = true;
  };
}

/**
 * Styles and lays out, once and unseen (see drawAhead), the elements a search
 * sheet and its result rows are made of, with the same classes, in the same
 * place: the engine's first styling of each kind (its selector matching, the
 * fonts of each size and weight) is then done, not left to the first open
 * and keystroke. In three parts, one a step, each inside the sheet's frame
 * so the same rules apply: a first styling of the whole sheet outlasts an
 * idle slice.
 */
const SHEET_PARTS: readonly ReactNode[] = [
  <>
    <h2 className="sheet-title">.</h2>
    <div className="search-head">
      <input type="search" placeholder="." tabIndex={-1} />
      <button type="button" className="link" tabIndex={-1}>
        .
      </button>
    </div>
  </>,
  <section>
    <h2 className="group-title">.</h2>
    <ul className="search-list">
      <li>
        <button type="button" className="search-row" tabIndex={-1}>
          <span>.</span>
          <small>0</small>
        </button>
      </li>
    </ul>
  </section>,
  <p className="footnote">.</p>,
];

function styleSheetPartAhead(host: HTMLElement | null, part: ReactNode): void {
  if (!host) return;
  drawOutOfSight(host, host.clientWidth, "sheet-back", <div className="sheet search-sheet">{part}</div>);
}
