/**
 * Per-operation cost of the calendar core's hot paths (speed only; nothing is
 * asserted). The month grid and the day finder read days one after another
 * from a loaded year; reminders and search convert every day they touch to a
 * lunar date; search runs on every keystroke over all of the user's events and
 * reminders. Run from the repository root:
 *   npx vite-node web/calendar-core/bench/calendarCoreBench.ts
 */
import { gzipSync } from "node:zlib";
import { DataPack, readOnlyPackFileSource, type PackFileSource } from "../web/calendar-core/dataPack";
import { addDays, daysInMonth, formatDayKey, type DayKey } from "../web/calendar-core/dayKey";
import { LunarMonthTable, type LunarMonth } from "../web/calendar-core/lunarMonthTable";
import { searchCalendar, type SearchContext } from "../web/calendar-core/searchCalendar";
import { NO_SHOWN_NAMES, searchNames, searchTitle } from "../web/calendar-core/searchIndex";
import { printBench, roundFigures } from "./benchLine";

async function measure(name: string, callsPerRound: number, round: () => unknown): Promise<void> {
  await round(); // warm-up: JIT
  const rounds = 20;
  const start = performance.now();
  for (let i = 0; i < rounds; i++) await round();
  const ms = (performance.now() - start) / rounds;
  printBench(name, roundFigures(ms, callsPerRound));
}

const bytes = (value: unknown) => {
  const b = gzipSync(JSON.stringify(value));
  return b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength) as ArrayBuffer;
};

// A year of records shaped like the service's: every field present, lists of
// typical length, indexes spread over a table of 3000 texts.
const STRINGS = Array.from({ length: 3000 }, (_, i) => `text ${i}`);
const item = (i: number) => [i % 3000, -1, [(i + 1) % 3000], (i + 2) % 3000, 7, i % 4];
const items = (i: number, n: number) => Array.from({ length: n }, (_, k) => item(i * 31 + k));
function record(i: number) {
  return {
    h: [i, i + 1, i + 2], as: items(i, 8), mc: 3, ta: [2, i], g: item(i), gt: i, rg: i, c: item(i + 5),
    o: item(i + 6), y: items(i + 1, 10), j: items(i + 2, 8), hr: Array.from({ length: 12 }, (_, k) => [k, k % 2]),
    hi: items(i + 3, 12), ad: items(i + 4, 14), sp: items(i + 5, 6), lt: i, ln: [i, i + 1], vn: i, dc: i, pf: i,
    gc: [i, i, i, i, i, i, i, i], gk: 4, gb: i,
  };
}
const YEAR = 2025;
const yearFile: Record<string, unknown> = {};
for (let month = 1; month <= 12; month++) {
  for (let day = 1; day <= daysInMonth(YEAR, month); day++) {
    yearFile[formatDayKey(YEAR, month, day).slice(5)] = record(month * 40 + day);
  }
}
const files: Record<string, ArrayBuffer> = {
  "index.json": new TextEncoder().encode(JSON.stringify({ regions: { "zh-Hant/taiwan": "tw" }, packs: { tw: { first: YEAR, last: YEAR } } })).buffer as ArrayBuffer,
  "tw/strings.json.gz": bytes(STRINGS),
  "tw/years/2025.json.gz": bytes(yearFile),
};
const source: PackFileSource = readOnlyPackFileSource(async (path) => files[path]!);
const pack = await DataPack.open(source, "zh-Hant", "taiwan");
await pack.year(YEAR);

// Lunar months from lunar 1900 to 2100, 29 and 30 days alternating, a leap
// month about every third year: the same shape and count as a real table.
const months: LunarMonth[] = [];
let start = -25_000; // before 1901-01-01 (day −25 202 is 1900-12-31)
for (let year = 1900; year <= 2100; year++) {
  for (let month = 1; month <= 12; month++) {
    for (const leap of year % 3 === 0 && month === 5 ? [false, true] : [false]) {
      const length = months.length % 2 === 0 ? 30 : 29;
      months.push({ year, month, leap, start, length });
      start += length;
    }
  }
}
const table = new LunarMonthTable(months);
const allDays: DayKey[] = [];
for (let key: DayKey = "1901-01-01"; key <= "2100-12-31"; key = addDays(1, key)) allDays.push(key);

await measure("DataPack.day, 365 days of a loaded year", 365, async () => {
  for (let month = 1; month <= 12; month++) {
    for (let day = 1; day <= daysInMonth(YEAR, month); day++) await pack.day(YEAR, month, day);
  }
});

await measure(`lunarEquivalent, every day of 1901–2100 (${allDays.length} days, ${months.length} months)`, allDays.length, () => {
  for (const key of allDays) table.lunarEquivalent(key);
});

// A heavy user's records: 5,000 events and 2,000 reminders with titles in
// several scripts, searched with each prefix of what one types.
const TITLES = ["Team meeting", "牙醫複診", "家长会", "歯医者", "치과 예약", "Mid-Autumn dinner", "Pay rent"];
const searchContext: SearchContext = {
  language: "en",
  today: "2025-06-15",
  lunar: table,
  events: Array.from({ length: 5000 }, (_, i) => ({ id: `E${i}`, ...searchTitle(`${TITLES[i % TITLES.length]} ${i}`), start: addDays(i % 3000, "2024-01-01") })),
  reminders: Array.from({ length: 2000 }, (_, i) => ({ id: `R${i}`, ...searchTitle(`${TITLES[(i + 3) % TITLES.length]} ${i}`), next: i % 5 === 0 ? null : addDays(i, "2025-01-01") })),
  names: searchNames("en", NO_SHOWN_NAMES),
  termDate: (year, term) => formatDayKey(year, Math.floor(term / 2) + 1, term % 2 === 0 ? 6 : 21),
  dayMonthOrder: "monthFirst",
};
const typed = (line: string) => Array.from({ length: line.length }, (_, i) => line.slice(0, i + 1));
for (const line of ["Mid-Autumn", "2025 年 清明", "winter solstice", "2025/10/6"]) {
  const queries = typed(line);
  await measure(`searchCalendar, ${queries.length} keystrokes of "${line}" over 5,000 events and 2,000 reminders`, queries.length, () => {
    for (const query of queries) searchCalendar(query, searchContext);
  });
}
