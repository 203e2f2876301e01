/**
 * The pages of the days in view, prepared ahead in idle time: for each day its
 * figures (the moon, the sun of the user's city, the day's events and
 * reminders), each kept where the page reads it, and then the page itself
 * drawn out of sight, laid out and taken down again, so its code has run and
 * the engine has laid out its texts once. Selecting the day then draws its
 * page within a frame instead of working all of this out under the click (in
 * the shipped engine the first layout of a page of new texts alone takes more
 * than a frame). Nearest the selected day first, in parts that each fit an
 * idle slice, and never while the user is acting: a part waits until keyboard
 * and pointer have been still for a moment. Nothing drawn outlives the day's
 * last part.
 */
import { useEffect, type RefObject } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { dayNumber } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { deviceTimeZone } from "../../astronomy/timeZones";
import { occurrenceIndexFor } from "../../schedule/occurrenceIndex";
import { eventStore, reminderStore } from "../../schedule/stores";
import { getSettings } from "../../settings/settingsStore";
import { calendarDateKey, toDayKey, type CalendarDate } from "../calendar/calendarDate";
import { afterNextPaint } from "../../shared/afterNextPaint";
import { inIdleSlices, type RunInSlices } from "../../shared/idleSlices";
import type { DayRecords } from "../calendar/useDayRecords";
import { drawOutOfSightInSlices, STILL_AFTER_INPUT_MS } from "../drawAhead";
import { sinceLastInput } from "../../shared/lastInput";
import { citySunTimesKept, moonOfDayKept } from "../sky/skyOfDay";
import { sunCityFor } from "../sky/useSunCity";
import { DayDetail } from "./DayDetail";

export interface AheadDay {
  readonly date: CalendarDate;
  readonly record: AlmanacDay;
}

/**
 * One part of a day's preparation: answers true once done, false to be asked
 * again in a later slice (while React draws the page in its own passes).
 */
export type AheadPart = () => boolean;

/** A day's preparation: its parts in order, and a stop that takes down what is drawn. */
export interface DayPreparation {
  readonly parts: readonly AheadPart[];
  readonly stop: () => void;
}

/** A part done in one go; what it works out is kept by what it calls. */
const once =
  (work: () => unknown): AheadPart =>
  () => {
    work();
    return true;
  };

/** The lunar table each record's page was prepared with (its day's events depend on it); kept for the run. */
const preparedWith = new WeakMap<AlmanacDay, LunarMonthTable | null>();

/** One day's figures, then its page drawn inside `host` (where the day page stands) at the day page's width. */
export function prepareDayPage(host: HTMLElement, width: number, day: AheadDay, lunar: LunarMonthTable | null): DayPreparation {
  const key = toDayKey(day.date);
  const figures = [
    once(() => moonOfDayKept(key, deviceTimeZone())),
    once(() => citySunTimesKept(sunCityFor(getSettings()), key)),
    once(() => {
      const index = occurrenceIndexFor(eventStore.get(), reminderStore.get(), lunar);
      index.eventsIn(key, key);
      index.remindersIn(key, key);
    }),
  ];
  // A pane with no width or out of the page has nowhere to lay a page out: its figures only.
  if (!width || !host.isConnected) return { parts: figures, stop: () => {} };
  const page = drawOutOfSightInSlices(host, width, "cal-detail", <DayDetail record={day.record} date={day.date} lunar={lunar} />);
  return { parts: [...figures, page.step], stop: page.stop };
}

export interface DayPagesAheadOptions {
  readonly days: readonly AheadDay[];
  readonly lunar: LunarMonthTable | null;
  /** Starts one day's preparation (tests follow its parts). */
  readonly prepare: (day: AheadDay) => DayPreparation;
  readonly slices?: RunInSlices;
  /** Milliseconds since the user's last key, click or wheel. */
  readonly sinceInput?: () => number;
}

/**
 * Prepares each of `days` not yet prepared with `lunar`, in the given order,
 * as many parts a slice as its time allows; answers a stop.
 */
export function drawDayPagesAhead({ days, lunar, prepare, slices = inIdleSlices, sinceInput = sinceLastInput }: DayPagesAheadOptions): () => void {
  const prepared = (day: AheadDay) => preparedWith.has(day.record) && preparedWith.get(day.record) === lunar;
  let next = 0;
  let current: { day: AheadDay; preparation: DayPreparation; part: number } | null = null;
  const stopSlices = slices((timeLeft) => {
    do {
      // While the user acts, the next idle period asks again.
      if (sinceInput() < STILL_AFTER_INPUT_MS) return false;
      if (!current) {
        while (next < days.length && prepared(days[next]!)) next++;
        const day = days[next++];
        if (!day) return true;
        current = { day, preparation: prepare(day), part: 0 };
      }
      const { preparation } = current;
      if (!preparation.parts[current.part]!()) return false;
      if (++current.part === preparation.parts.length) {
        preparedWith.set(current.day.record, lunar);
        current = null;
      }
    } while (timeLeft());
    return false;
  }, "day pages ahead");
  return () => {
    stopSlices();
    current?.preparation.stop();
  };
}

/**
 * Prepares ahead the pages of `dates` (the days in view) whose records are in,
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
        // The pane's width when the day's turn comes; a page left without a place has nothing to draw.
        prepare: (day) => prepareDayPage(host, pane.current?.clientWidth || host.clientWidth, day, lunar),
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
