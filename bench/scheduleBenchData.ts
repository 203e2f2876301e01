/** The lists and the timing helper that the schedule and notification benchmarks share. */
import { addDays, formatDayKey, type DayKey } from "../web/calendar-core/dayKey";
import { LunarMonthTable } from "../web/calendar-core/lunarMonthTable";
import type { ReminderRule } from "../web/schedule/reminderRule";
import type { ScheduleEvent } from "../web/schedule/scheduleEvent";
import { RECURRENCE_VALUES } from "../web/schedule/valueLists";
import { printBench, roundFigures } from "./benchLine";

const ROUNDS = 20;

function report(name: string, callsPerRound: number, totalMs: number): void {
  const ms = totalMs / ROUNDS;
  printBench(name, roundFigures(ms, callsPerRound));
}

/** Prints the mean time of a round and of one call in it, after one warm-up round (for the JIT). */
export function measure(name: string, callsPerRound: number, round: () => void): void {
  round();
  const start = performance.now();
  for (let i = 0; i < ROUNDS; i++) round();
  report(name, callsPerRound, performance.now() - start);
}

/** `measure` where each round needs its own input, made by `prepare` outside the timed part. */
export function measureEach<T>(name: string, callsPerRound: number, prepare: (round: number) => T, round: (input: T) => void): void {
  round(prepare(-1));
  const prepared = Array.from({ length: ROUNDS }, (_, i) => prepare(i));
  const start = performance.now();
  for (const input of prepared) round(input);
  report(name, callsPerRound, performance.now() - start);
}

/** `measure` for a round that completes asynchronously; rounds run one after the other. */
export async function measureAsync(name: string, callsPerRound: number, round: () => Promise<void>): Promise<void> {
  await round();
  const start = performance.now();
  for (let i = 0; i < ROUNDS; i++) await round();
  report(name, callsPerRound, performance.now() - start);
}

/** A deterministic sequence, so every run measures the same lists. */
function random(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
}

export function makeEvents(count: number): ScheduleEvent[] {
  const next = random(7);
  const repeats = RECURRENCE_VALUES.filter((r) => r !== "none" && r !== "custom");
  return Array.from({ length: count }, (_, i) => {
    const start = addDays(Math.floor(next() * 3650), "2018-01-01");
    const repeating = i % 5 === 0;
    return {
      id: `E${i}`,
      source: "local",
      title: `Event ${i}`,
      start,
      end: addDays(Math.floor(next() * 3), start),
      recurrence: repeating ? (repeats[i % repeats.length] ?? "daily") : "none",
      excludedDates: repeating ? [addDays(7, start)] : [],
      repeatUntil: repeating && i % 3 === 0 ? addDays(900, start) : null,
      category: "personal",
      alarmOffsetMinutes: 15,
    };
  });
}

export function makeReminders(count: number): ReminderRule[] {
  const next = random(11);
  return Array.from({ length: count }, (_, i) => {
    const kind = (["lunarRecurring", "birthday", "anniversary", "countdown"] as const)[i % 4] ?? "birthday";
    const usesLunarCalendar = kind === "lunarRecurring" || (kind === "birthday" && i % 8 === 1);
    return {
      id: `R${i}`,
      kind,
      title: `Reminder ${i}`,
      usesLunarCalendar,
      lunarMonth: 1 + Math.floor(next() * 12),
      lunarDay: 1 + Math.floor(next() * 30),
      isLeapMonth: i % 10 === 0,
      leapFallback: i % 20 === 0 ? "skipYear" : "sameDayInNormalMonth",
      shortMonthFallback: "lastDayOfMonth",
      gregorianAnchor: addDays(Math.floor(next() * 36500), "1930-01-01"),
      leadDays: [0, 1, 3, 7][i % 4] ?? 0,
      triggerTimeMinutes: 540,
      isEnabled: true,
    };
  });
}

/** Every lunar month of 1900–2100 from the platform's Chinese calendar, as table rows. */
export function platformLunarTable(): LunarMonthTable {
  const format = new Intl.DateTimeFormat("en-u-ca-chinese", { year: "numeric", month: "numeric", day: "numeric", timeZone: "UTC" });
  const rows: [number, number, boolean, DayKey, number][] = [];
  for (let t = Date.UTC(1901, 0, 1); t <= Date.UTC(2101, 1, 28); t += 86_400_000) {
    const parts = Object.fromEntries(format.formatToParts(t).map((p) => [p.type, p.value]));
    const day = Number(parts.day);
    if (day === 1) {
      const date = new Date(t);
      const key = formatDayKey(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
      rows.push([Number(parts.relatedYear), Number.parseInt(parts.month ?? "", 10), (parts.month ?? "").endsWith("bis"), key, 0]);
    }
    const last = rows[rows.length - 1];
    if (last) last[4] = day;
  }
  return LunarMonthTable.fromRows(rows);
}
