/**
 * The pages of the days in view, drawn ahead in idle time. Each step draws one
 * day's page out of sight, lays it out and takes it down again: its figures
 * (the sky, the day's events and reminders) are then kept, its code has run
 * and the engine has laid out its texts once, so selecting the day draws its
 * page within a frame instead of working all of this out under the click (in
 * the shipped engine the first layout of a page of new texts alone takes more
 * than a frame). Nearest the selected day first, one day per idle slice, and
 * never while the user is acting: a step waits until keyboard and pointer
 * have been still for a moment. Nothing a step draws outlives the step.
 */
import { useEffect, type RefObject } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { dayNumber } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { calendarDateKey, toDayKey, type CalendarDate } from "../calendar/calendarDate";
import { afterNextPaint } from "../../shared/afterNextPaint";
import { inIdleSlices } from "../../shared/idleSlices";
import type { DayRecords } from "../calendar/useDayRecords";
import { drawOutOfSight, sinceLastInput, STILL_AFTER_INPUT_MS } from "../drawAhead";
import { DayDetail } from "./DayDetail";

export interface AheadDay {
  readonly date: CalendarDate;
  readonly record: AlmanacDay;
}

/** The lunar table each record's page was drawn with (its day's events depend on it); kept for the run. */
const drawnWith = new WeakMap<AlmanacDay, LunarMonthTable | null>();

/** Draws one day's page inside `host` (where the day page stands) at the day page's width, out of sight. */
export function drawDayPageOnce(host: HTMLElement, width: number, day: AheadDay, lunar: LunarMonthTable | null): void {
  drawOutOfSight(host, width, "cal-detail", <DayDetail record={day.record} date={day.date} lunar={lunar} />);
}

export interface DayPagesAheadOptions {
  readonly days: readonly AheadDay[];
  readonly lunar: LunarMonthTable | null;
  /** Draws one day (tests count the calls). */
  readonly draw: (day: AheadDay) => void;
  readonly slices?: typeof inIdleSlices;
  /** Milliseconds since the user's last key, click or wheel. */
  readonly sinceInput?: () => number;
}

/**
 * Draws each of `days` not yet drawn with `lunar`, in the given order, one a
 * slice (a page does not draw in parts); answers a stop.
 */
export function drawDayPagesAhead({ days, lunar, draw, slices = inIdleSlices, sinceInput = sinceLastInput }: DayPagesAheadOptions): () => void {
  const drawn = (day: AheadDay) => drawnWith.has(day.record) && drawnWith.get(day.record) === lunar;
  let next = 0;
  return slices(() => {
    // While the user acts, the next idle period asks again.
    if (sinceInput() < STILL_AFTER_INPUT_MS) return false;
    while (next < days.length && drawn(days[next]!)) next++;
    const day = days[next];
    if (!day) return true;
    next++;
    drawnWith.set(day.record, lunar);
    draw(day);
    return false;
  });
}

/**
 * Draws ahead the pages of `dates` (the days in view) whose records are in,
 * nearest `selected` first, beside the day page `pane`; again when the days or
 * the lunar table change, stopping what was under way.
 */
export function useDayPagesAhead(
  pane: RefObject<HTMLElement | null>,
  dates: readonly CalendarDate[],
  records: DayRecords,
  lunar: LunarMonthTable | null,
  selected: CalendarDate,
): void {
  useEffect(() => {
    const host = pane.current?.parentElement;
    if (!host || records.size === 0) return;
    const from = dayNumber(toDayKey(selected));
    const distance = (date: CalendarDate) => Math.abs(dayNumber(toDayKey(date)) - from);
    const days = dates
      .flatMap((date) => {
        const record = records.get(calendarDateKey(date));
        return record && distance(date) !== 0 ? [{ date, record }] : [];
      })
      .sort((a, b) => distance(a.date) - distance(b.date));
    // After the month's own first paint, never before it.
    let stop: (() => void) | null = null;
    let live = true;
    void afterNextPaint().then(() => {
      if (!live) return;
      stop = drawDayPagesAhead({
        days,
        lunar,
        draw: (day) => {
          const width = pane.current?.clientWidth;
          if (width && host.isConnected) drawDayPageOnce(host, width, day, lunar);
        },
      });
    });
    return () => {
      live = false;
      stop?.();
    };
    // `dates` changes with `records` (the records of exactly those dates); the
    // selection orders a run, but selecting another day starts none.
  }, [pane, records, lunar]);
}
