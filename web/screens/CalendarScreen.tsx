/**
 * The calendar tab: the almanac pack of the UI language and region, a month
 * grid, week list or year overview, one selected day and its day page.
 */
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { formatDayKey, type DayKey } from "../calendar-core/dayKey";
import { useLunarLookup } from "../calendar-core/useLunarLookup";
import { holidayRegionFor } from "../holidays/holidayRegionNames";
import { useHolidays } from "../holidays/holidayStore";
import { eventStore, reminderStore } from "../schedule/stores";
import { useToday } from "../schedule/useToday";
import { useSettings } from "../settings/settingsStore";
import { translate } from "../words/translate";
import { CalendarBar } from "./calendar/CalendarBar";
import {
  calendarDateKey,
  fromDayKey,
  inSupportedRange,
  splitDateText,
  todayCalendarDate,
  toDayKey,
  type CalendarDate,
} from "./calendar/calendarDate";
import {
  applyFocus,
  canMoveMonth,
  canMoveWeek,
  canMoveYear,
  initialPlace,
  moveMonth,
  moveWeek,
  moveYear,
  select,
  type Place,
} from "./calendar/calendarPlace";
import { daysWithItems } from "./calendar/daysWithItems";
import { calendarFirstWeekday } from "./calendar/firstWeekday";
import { holidayMarkFor } from "./calendar/holidayMarkFor";
import { monthGridDays, weekDays } from "./calendar/monthGrid";
import { MonthView } from "./calendar/MonthView";
import { PackUnavailable } from "./calendar/PackUnavailable";
import { useDataPack } from "./calendar/useDataPack";
import { useDayRecords } from "./calendar/useDayRecords";
import { WeekView } from "./calendar/WeekView";
import { YearView } from "./calendar/YearView";
import { DayPages, useRestingDay } from "./day/DayPages";
import { useDayPagesAhead } from "./day/dayPagesAhead";
import type { FocusRequest } from "./focusRequest";
import { SearchSheetSlot } from "./search/SearchSheetSlot";
import { setViewedDay } from "./viewedDay";

/** Where the style sheet lays the day page beside the grid rather than below it. */
const WIDE_LAYOUT = "(min-width: 900px)";

export interface CalendarScreenProps {
  /** The day the shell last asked for; applied on start and whenever its counter changes. */
  readonly focus: FocusRequest | null;
}

export function CalendarScreen({ focus }: CalendarScreenProps) {
  const settings = useSettings();
  const { language, region, prefs } = settings;
  const holidays = useHolidays();
  const events = eventStore.use();
  const reminders = reminderStore.use();
  const lunar = useLunarLookup(region);
  const { pack, failed, retry } = useDataPack(language, region);

  const [place, setPlace] = useState<Place>(() => initialPlace(focus));
  const [appliedFocus, setAppliedFocus] = useState(focus?.counter ?? null);
  // A new request from the shell is applied while drawing, not after it.
  if (focus && focus.counter !== appliedFocus) {
    setAppliedFocus(focus.counter);
    setPlace((p) => applyFocus(p, focus));
  }
  const { view, selected, shown } = place;
  useEffect(() => setViewedDay(formatDayKey(selected.year, selected.month, selected.day)), [selected]);
  // Follows midnight and the window's return; the selection stays where the user put it.
  const todayKey = useToday();
  const today = useMemo(() => fromDayKey(todayKey), [todayKey]);

  const firstWeekday = useMemo(
    () => calendarFirstWeekday({ firstWeekday: settings.firstWeekday, language }),
    [settings.firstWeekday, language],
  );
  const gridDays = useMemo(() => monthGridDays(shown, firstWeekday), [shown, firstWeekday]);
  const week = useMemo(() => weekDays(selected, firstWeekday), [selected, firstWeekday]);
  const range = view === "week" ? week : gridDays;
  const first = toDayKey(range[0]!);
  const last = toDayKey(range[range.length - 1]!);
  const itemDays = useMemo(
    () => daysWithItems(events, reminders, lunar, first, last),
    [events, reminders, lunar, first, last],
  );

  const datesInView = useMemo(() => {
    if (view === "week") return week;
    if (view === "year") return [selected];
    const inGrid = gridDays.some((d) => calendarDateKey(d) === calendarDateKey(selected));
    return inGrid ? gridDays : [...gridDays, selected];
  }, [view, week, gridDays, selected]);
  const records = useDayRecords(pack, datesInView);

  const primaryRegion = holidayRegionFor(region, settings.overseasCountry);
  const markOf = useCallback(
    (day: DayKey) => holidayMarkFor(holidays, day, primaryRegion, settings.extraHolidayRegions),
    [holidays, primaryRegion, settings.extraHolidayRegions],
  );

  const onSelect = useCallback((date: CalendarDate) => setPlace((p) => select(p, date)), []);
  const searchOpener = useRef<() => void>(null);
  const openSearch = useCallback(() => searchOpener.current?.(), []);
  const onPickDate = useCallback((day: DayKey) => {
    const date = splitDateText(day);
    if (date) setPlace((p) => ({ ...select(p, date), view: "month" }));
  }, []);
  // The day under a resting pointer has its page drawn out of sight, so clicking it swaps pages.
  const [resting, onPointerDay] = useRestingDay();
  const onMoveMonth = useCallback((count: number) => setPlace((p) => moveMonth(p, count)), []);
  const onMoveYear = useCallback((count: number) => setPlace((p) => moveYear(p, count)), []);
  const onMoveWeek = useCallback(
    (count: -1 | 1) => setPlace((p) => moveWeek(p, count, firstWeekday)),
    [firstWeekday],
  );

  // Below the grid in narrow windows, the day page is brought into view and focused on Enter.
  const detailRef = useRef<HTMLDivElement>(null);
  const onOpenDay = useCallback(() => {
    if (window.matchMedia(WIDE_LAYOUT).matches) return;
    detailRef.current?.focus();
  }, []);
  // Beside the grid the pane scrolls on its own: a newly selected day starts at its top, not where the last one was left.
  const selectedKey = calendarDateKey(selected);
  useLayoutEffect(() => {
    if (detailRef.current) detailRef.current.scrollTop = 0;
  }, [selectedKey]);

  // The other days in view are drawn ahead in idle time, so selecting one draws at once.
  useDayPagesAhead(detailRef, datesInView, records, lunar, selected);

  if (failed) return <PackUnavailable language={language} onRetry={retry} />;

  const record = records.get(selectedKey);
  return (
    <section className="cal">
      <div className="cal-main">
        <CalendarBar
          language={language}
          view={view}
          selected={selected}
          onView={(next) => setPlace((p) => ({ ...p, view: next }))}
          onToday={() => onSelect(todayCalendarDate())}
          onSearch={openSearch}
          onSelect={onSelect}
        />
        {view === "month" && (
          <MonthView
            language={language}
            prefs={prefs}
            shown={shown}
            days={gridDays}
            firstWeekday={firstWeekday}
            today={today}
            selected={selected}
            records={records}
            itemDays={itemDays}
            markOf={markOf}
            canMoveMonth={(count) => canMoveMonth(place, count)}
            onSelect={onSelect}
            onPointerDay={onPointerDay}
            onMoveMonth={onMoveMonth}
            onOpenDay={onOpenDay}
          />
        )}
        {view === "week" && (
          <WeekView
            language={language}
            prefs={prefs}
            days={week}
            today={today}
            selected={selected}
            records={records}
            itemDays={itemDays}
            markOf={markOf}
            canMoveWeek={(count) => canMoveWeek(place, count, firstWeekday)}
            onSelect={onSelect}
            onPointerDay={onPointerDay}
            onMoveWeek={onMoveWeek}
          />
        )}
        {view === "year" && (
          <YearView
            language={language}
            year={shown.year}
            firstWeekday={firstWeekday}
            today={today}
            selected={selected}
            onPickMonth={(month) => setPlace((p) => ({ ...p, view: "month", shown: { year: p.shown.year, month } }))}
            canMoveYear={(count) => canMoveYear(place, count)}
            onMoveYear={onMoveYear}
          />
        )}
      </div>
      <div className="cal-detail" ref={detailRef} tabIndex={-1}>
        {!pack ? (
          <p className="meta">…</p>
        ) : !inSupportedRange(selected) ? (
          <p className="meta">{translate(language, "Labels.outOfRange")}</p>
        ) : !record ? (
          <p className="meta">…</p>
        ) : (
          <DayPages selected={selected} resting={resting} records={records} lunar={lunar} />
        )}
      </div>
      <SearchSheetSlot opener={searchOpener} onPickDate={onPickDate} />
    </section>
  );
}
