/**
 * The work the shell keeps running for the life of the page, whatever tab is
 * shown: solar terms for the planner, notification planning, sync, the tray's
 * texts, the icon design, the close-to-tray notice, and the Events tab's order
 * and screen, the records' stored text and the search sheet's first needs
 * made ahead.
 * Each duty follows only its own inputs, so a change of theme or text size
 * restarts nothing.
 */
import { useEffect, useMemo, useState } from "react";
import type { SolarTermDay } from "../calendar-core/almanacDay";
import type { DayKey } from "../calendar-core/dayKey";
import type { DataPack } from "../calendar-core/dataPack";
import { loadLunarTable, openDataPack } from "../calendar-core/dataPackRuntime";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import { useLunarLookup } from "../calendar-core/useLunarLookup";
import type { AstroAlert } from "../astronomy/astroAlerts";
import { astroAlertText } from "../astronomy/astroAlertText";
import { applyAppIcon, listenHiddenToTray, updateTrayLabels } from "./desktop/desktopOperations";
import type { DesktopIntegration } from "./desktop/desktopIntegration";
import type { HolidayAlert } from "../holidays/holidayAlerts";
import { holidayAlertText } from "../holidays/holidayAlertText";
import { holidayRegionFor } from "../holidays/holidayRegionNames";
import { useHolidays } from "../holidays/holidayStore";
import { formatDateWithWeekday } from "../schedule/formatDateWithWeekday";
import { scheduleNotifications } from "../schedule/notifications/desktopNotifications";
import type { EventAlarm } from "../schedule/notifications/eventAlarms";
import { eventAlarmText } from "../schedule/notifications/eventAlarmText";
import type { ScheduleNotifications } from "../schedule/notifications/notificationScheduler";
import { solarTermText } from "../schedule/notifications/solarTermNotices";
import type { ReminderRule } from "../schedule/reminderRule";
import type { ScheduleEvent } from "../schedule/scheduleEvent";
import { eventStore, reminderStore } from "../schedule/stores";
import { effectiveAppIcon } from "../settings/appSettings";
import type { UiLanguage } from "../words/languages";
import { getSettings, useSettings } from "../settings/settingsStore";
import type { RegionKey } from "../words/valueLists";
import { afterNextPaint } from "../shared/afterNextPaint";
import { inIdleSlices, stepsWithin } from "../shared/idleSlices";
import { todayString } from "../calendar-core/dayKey";
import { mainAreaInSight } from "./mainArea";
import { sharedScheduleOrderSteps } from "./schedule/sharedScheduleOrder";
import { drawScheduleScreenAhead } from "./scheduleScreenAhead";
import { prepareSearchAhead } from "./search/prepareSearchAhead";
import { searchEventSteps, searchReminderSteps } from "./search/sharedSearchRecords";
import { useSyncSlot, useSyncTriggers } from "./syncDuty";

/** Planning runs again this often, so alarms further out come into reach. */
export const PLANNING_INTERVAL_MS = 3_600_000;

/** What the duties call; tests hand in fakes. */
export interface BackgroundDutyOperations {
  openDataPack(language: UiLanguage, region: RegionKey): Promise<Pick<DataPack, "terms">>;
  loadLunarTable(region: RegionKey): Promise<LunarMonthTable>;
  scheduleNotifications: ScheduleNotifications;
  updateTrayLabels: DesktopIntegration["updateTrayLabels"];
  applyAppIcon: DesktopIntegration["applyAppIcon"];
  listenHiddenToTray: DesktopIntegration["listenHiddenToTray"];
  /** Starts making what the search sheet's first open and keystroke need; the answer stops it. */
  prepareSearch(language: UiLanguage, region: RegionKey, lunar: LunarMonthTable): () => void;
  /** Starts drawing the Events tab's screen ahead, once a page life; the answer stops it. */
  drawScheduleAhead(): () => void;
}

export const LIVE_OPERATIONS: BackgroundDutyOperations = {
  openDataPack,
  loadLunarTable,
  scheduleNotifications,
  updateTrayLabels,
  applyAppIcon,
  listenHiddenToTray,
  prepareSearch: prepareSearchAhead,
  drawScheduleAhead: () => drawScheduleScreenAhead(mainAreaInSight),
};

const NO_TERMS: readonly SolarTermDay[] = [];
const currentYear = () => new Date().getFullYear();

/**
 * The solar terms of `year` and the next while the alerts are on, else none.
 * An answer that arrives after a change is dropped; a failure keeps the list.
 */
function useSolarTerms(
  enabled: boolean,
  language: UiLanguage,
  region: RegionKey,
  year: number,
  open: BackgroundDutyOperations["openDataPack"],
): readonly SolarTermDay[] {
  const [terms, setTerms] = useState(NO_TERMS);
  useEffect(() => {
    if (!enabled) {
      setTerms(NO_TERMS);
      return;
    }
    let current = true;
    open(language, region)
      .then((pack) => Promise.all([pack.terms(year), pack.terms(year + 1)]))
      .then(
        ([thisYear, nextYear]) => current && setTerms([...thisYear, ...nextYear]),
        () => {},
      );
    return () => {
      current = false;
    };
  }, [enabled, language, region, year, open]);
  return terms;
}

/**
 * The Events tab's order and the search sheet's lists, as steps (see duty 9).
 * The order first: the tab's open needs it, while the sheet's lists are read
 * only from its first keystroke on.
 */
function* listSteps(
  events: readonly ScheduleEvent[],
  reminders: readonly ReminderRule[],
  today: DayKey,
  lunarTable: LunarMonthTable,
): Generator<void, void, void> {
  yield* sharedScheduleOrderSteps(events, reminders, today, lunarTable);
  yield;
  yield* searchEventSteps(events);
  yield;
  yield* searchReminderSteps(reminders, today, lunarTable);
}

export function useBackgroundDuties(operations: BackgroundDutyOperations = LIVE_OPERATIONS): void {
  const settings = useSettings();
  const { language, region, defaultTriggerTime: triggerTime } = settings;
  const reminders = reminderStore.use();
  const events = eventStore.use();
  const holidays = useHolidays();
  const lunarTable = useLunarLookup(region, operations.loadLunarTable);
  // Checked at every planning, so a program running past New Year loads the new pair of years.
  const [year, setYear] = useState(currentYear);

  // 1. Solar terms.
  const terms = useSolarTerms(settings.solarTermAlerts, language, region, year, operations.openDataPack);

  // 2. Planning: every input is memoised on the settings it reads, so only their changes replan.
  const dateText = useMemo(() => (day: DayKey) => formatDateWithWeekday(language, day), [language]);
  const eventInput = useMemo(
    () => ({ events, triggerTime, text: (alarm: EventAlarm, withLead: boolean) => eventAlarmText(language, alarm, withLead) }),
    [events, triggerTime, language],
  );
  const solarTermInput = useMemo(
    () => ({ enabled: settings.solarTermAlerts, terms, triggerTime, text: (name: string) => solarTermText(language, name) }),
    [settings.solarTermAlerts, terms, triggerTime, language],
  );
  const astroInput = useMemo(
    () => ({ settings: settings.astroAlerts, triggerTime, text: (alert: AstroAlert) => astroAlertText(language, alert) }),
    [settings.astroAlerts, triggerTime, language],
  );
  const primary = holidayRegionFor(region, settings.overseasCountry);
  const holidayInput = useMemo(
    () => ({
      enabled: settings.holidayAlerts,
      primary,
      extras: settings.extraHolidayRegions,
      calendar: holidays,
      showEthnicFestivals: settings.showEthnicFestivals,
      triggerTime,
      text: (alert: HolidayAlert) => holidayAlertText(language, alert, primary),
    }),
    [settings.holidayAlerts, primary, settings.extraHolidayRegions, holidays, settings.showEthnicFestivals, triggerTime, language],
  );
  const { scheduleNotifications: schedule } = operations;
  useEffect(() => {
    const plan = () => {
      setYear(currentYear());
      // A malformed stored record makes planning fail: the previous check goes on.
      try {
        schedule(reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput).catch(() => {});
      } catch {
        // As above, for a planner that fails before its first wait.
      }
    };
    plan();
    const timer = setInterval(plan, PLANNING_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [schedule, reminders, lunarTable, dateText, eventInput, solarTermInput, astroInput, holidayInput]);

  // 3–5. Sync.
  useSyncTriggers(useSyncSlot(), events, reminders);

  // 6. Tray texts.
  const { updateTrayLabels: sendTrayLabels, applyAppIcon: sendAppIcon, listenHiddenToTray: listen } = operations;
  useEffect(() => sendTrayLabels(language), [sendTrayLabels, language]);

  // 7. Icon design.
  const icon = effectiveAppIcon(settings.appIcon);
  useEffect(() => sendAppIcon(icon), [sendAppIcon, icon]);

  // 8. The close-to-tray notice, in the language in force when the window is hidden.
  useEffect(() => {
    const end = listen(() => getSettings().language);
    return () => void end();
  }, [listen]);

  // 9. The Events tab's order and the search sheet's lists, made once the
  // records' change is on screen, so that the tab's and the sheet's first
  // opens (and the tab's draw after a save) find them made; then the records'
  // stored text, so that a save writes without making it. All in idle slices:
  // ordering every record at once outlasts several frames, and an input in
  // the first seconds would wait for it.
  const [listsMade, setListsMade] = useState(false);
  useEffect(() => {
    if (!lunarTable) return;
    let current = true;
    let stopPreparing = () => {};
    void afterNextPaint().then(() => {
      if (!current) return;
      let steps: Generator<void, void, void> | null = listSteps(events, reminders, todayString(), lunarTable);
      stopPreparing = inIdleSlices((timeLeft) => {
        if (steps) {
          try {
            if (!stepsWithin(steps, timeLeft).done) return false;
          } catch {
            // Only made ahead: the screens themselves show what a record they cannot read does.
          }
          steps = null;
          setListsMade(true);
          return false;
        }
        return eventStore.prepareWrite(timeLeft) && reminderStore.prepareWrite(timeLeft);
      }, "lists and stored text");
    });
    return () => {
      current = false;
      stopPreparing();
    };
  }, [events, reminders, lunarTable]);

  // 10. What the search sheet's first open and keystroke need, in idle time.
  const { prepareSearch } = operations;
  useEffect(() => (lunarTable ? prepareSearch(language, region, lunarTable) : undefined), [prepareSearch, language, region, lunarTable]);

  // 11. The Events tab's screen drawn once out of sight, once its order is made.
  const { drawScheduleAhead } = operations;
  useEffect(() => (listsMade ? drawScheduleAhead() : undefined), [drawScheduleAhead, listsMade]);
}
