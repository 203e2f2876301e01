/**
 * Test support only: the public holidays of each region worked out from the
 * rules that fix them (fixed dates, Easter, nth weekdays, the lunar and Islamic
 * calendars of the platform's Intl, the equinox and solstice formulas, each
 * country's rules for holidays falling on rest days). The snapshot's dates
 * were compiled from the authorities' lists; this is the independent check.
 * Holidays no rule fixes (an election day, Vesak, Deepavali, the Chinese
 * arrangements) are named in `TAKEN_AS_GIVEN` and read from the snapshot.
 */
import { type DayKey, addDays, formatDayKey, parseDayKey } from "../../calendar-core/dayKey";
import { weekdayOf } from "../holidayDays";

const SUN = 0;
const MON = 1;
const THU = 4;
const SAT = 6;

const key = formatDayKey;
const isWeekend = (day: DayKey) => weekdayOf(day) === SAT || weekdayOf(day) === SUN;

/** Easter Sunday of the Gregorian calendar (the anonymous computus). */
export function easter(y: number): DayKey {
  const a = y % 19, b = Math.floor(y / 100), c = y % 100, d = Math.floor(b / 4), e = b % 4;
  const f = Math.floor((b + 8) / 25), g = Math.floor((b - f + 1) / 3), h = (19 * a + b - d - g + 15) % 30;
  const i = Math.floor(c / 4), k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = Math.floor((a + 11 * h + 22 * l) / 451);
  const month = Math.floor((h + l - 7 * m + 114) / 31);
  return key(y, month, ((h + l - 7 * m + 114) % 31) + 1);
}

/** The nth given weekday of a month; n = -1 for the last. */
export function nthWeekday(y: number, month: number, weekday: number, n: number): DayKey {
  if (n < 0) {
    let day = addDays(-1, key(month === 12 ? y + 1 : y, (month % 12) + 1, 1));
    while (weekdayOf(day) !== weekday) day = addDays(-1, day);
    return day;
  }
  let day = key(y, month, 1);
  while (weekdayOf(day) !== weekday) day = addDays(1, day);
  return addDays(7 * (n - 1), day);
}

const lunarFormats = new Map<string, Intl.DateTimeFormat>();

/**
 * The Gregorian day in year y of a lunar month and day (not a leap month).
 * "chinese" counts days in UTC+8 and "dangi" in UTC+9, as China and Korea do.
 */
export function lunar(y: number, month: number, day: number, calendar: "chinese" | "dangi" = "chinese"): DayKey {
  // ICU's new moon of February 2027 falls a few minutes late: the conjunction is
  // at 23:56 in UTC+8 on the 6th, which makes that day the Chinese new year.
  if (calendar === "chinese" && y === 2027 && month === 1) return addDays(day - 1, "2027-02-06");
  return findDay(y, `en-u-ca-${calendar}`, month, day);
}

/** The Gregorian day in year y of an Islamic month and day by the Umm al-Qura tables. */
export function islamic(y: number, month: number, day: number): DayKey {
  return findDay(y, "en-u-ca-islamic-umalqura", month, day);
}

function findDay(y: number, locale: string, month: number, day: number): DayKey {
  let format = lunarFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { timeZone: "UTC", month: "numeric", day: "numeric" });
    lunarFormats.set(locale, format);
  }
  for (let d = key(y, 1, 1); d <= key(y, 12, 31); d = addDays(1, d)) {
    const [gy, gm, gd] = parseDayKey(d);
    const parts = Object.fromEntries(format.formatToParts(new Date(Date.UTC(gy, gm - 1, gd))).map((p) => [p.type, p.value]));
    if (parts.month === String(month) && parts.day === String(day)) return d;
  }
  throw new Error(`${locale} ${month}/${day} not in ${y}`);
}

/** Day of the March (vernal) and September (autumnal) equinoxes and the Qingming term in East Asia, 1980–2099. */
const vernalEquinox = (y: number) => key(y, 3, Math.floor(20.8431 + 0.242194 * (y - 1980)) - Math.floor((y - 1980) / 4));
const autumnalEquinox = (y: number) => key(y, 9, Math.floor(23.2488 + 0.242194 * (y - 1980)) - Math.floor((y - 1980) / 4));
const qingming = (y: number) => key(y, 4, Math.floor((y % 100) * 0.2422 + 4.81) - Math.floor((y % 100) / 4));
const winterSolstice = (y: number) => key(y, 12, Math.floor((y % 100) * 0.2422 + 21.94) - Math.floor((y % 100) / 4));

/** The next day after `day` that is neither a weekend day nor in `taken`. */
function nextWorkday(day: DayKey, taken: Set<DayKey>, rest: readonly number[] = [SAT, SUN]): DayKey {
  let next = addDays(1, day);
  while (rest.includes(weekdayOf(next)) || taken.has(next)) next = addDays(1, next);
  return next;
}

/** The last day before `day` that is neither a weekend day nor in `taken`. */
function previousWorkday(day: DayKey, taken: Set<DayKey>): DayKey {
  let previous = addDays(-1, day);
  while (isWeekend(previous) || taken.has(previous)) previous = addDays(-1, previous);
  return previous;
}

/** Holidays whose dates no rule here fixes: read from the snapshot itself. */
export const TAKEN_AS_GIVEN: Readonly<Record<string, readonly string[]>> = {
  KR: ["local_election"],
  SG: ["vesak_day", "deepavali"],
  MY: ["wesak_day", "deepavali"],
};

type Given = (key: string) => DayKey[];

/**
 * The days off of a region's year by rule. For CN only the statutory days are
 * known by rule (the arrangement around them is announced), so its list is a
 * lower bound.
 */
export function referenceDays(code: string, y: number, given: Given): Set<DayKey> {
  const days = new Set<DayKey>();
  const add = (...list: DayKey[]) => list.forEach((day) => days.add(day));
  const e = easter(y);
  const lny = lunar(y, 1, 1);
  switch (code) {
    case "CN":
      add(key(y, 1, 1), addDays(-1, lny), lny, addDays(1, lny), addDays(2, lny), qingming(y), key(y, 5, 1), key(y, 5, 2),
        lunar(y, 5, 5), lunar(y, 8, 15), key(y, 10, 1), key(y, 10, 2), key(y, 10, 3));
      break;
    case "HK": {
      // A holiday on a Sunday, or on a day another holiday holds, moves to the next free day but Sunday.
      const base: DayKey[] = [key(y, 1, 1), lny, addDays(1, lny), addDays(2, lny), addDays(-2, e), addDays(-1, e), qingming(y), addDays(1, e),
        key(y, 5, 1), lunar(y, 4, 8), lunar(y, 5, 5), key(y, 7, 1), addDays(1, lunar(y, 8, 15)), key(y, 10, 1), lunar(y, 9, 9), key(y, 12, 25), key(y, 12, 26)];
      for (const day of base.sort()) {
        let d = day;
        while (weekdayOf(d) === SUN || days.has(d)) d = addDays(1, d);
        add(d);
      }
      break;
    }
    case "MO":
      add(key(y, 1, 1), lny, addDays(1, lny), addDays(2, lny), addDays(-2, e), addDays(-1, e), qingming(y), key(y, 5, 1), lunar(y, 4, 8),
        lunar(y, 5, 5), addDays(1, lunar(y, 8, 15)), key(y, 10, 1), key(y, 10, 2), lunar(y, 9, 9), key(y, 11, 2), key(y, 12, 8),
        key(y, 12, 20), winterSolstice(y), key(y, 12, 24), key(y, 12, 25));
      break;
    case "TW": {
      // Lunar new year: the two eves and three days; each on a weekend is made up after the block.
      const block = [-2, -1, 0, 1, 2].map((n) => addDays(n, lny));
      // Children's Day on Tomb Sweeping Day itself adds the day before, or the day after when they fall on a Thursday.
      const childrens = key(y, 4, 4);
      const sharedDay = childrens === qingming(y) ? [addDays(weekdayOf(childrens) === THU ? 1 : -1, childrens)] : [];
      const others = [...new Set([key(y, 1, 1), key(y, 2, 28), childrens, qingming(y), ...sharedDay, key(y, 5, 1), lunar(y, 5, 5),
        lunar(y, 8, 15), key(y, 9, 28), key(y, 10, 10), key(y, 10, 25), key(y, 12, 25)])].sort();
      add(...block, ...others);
      let after = block[4]!;
      for (let n = block.filter(isWeekend).length; n > 0; n--) add((after = nextWorkday(after, days)));
      // Any other holiday on a Saturday is made up on the working day before, on a Sunday on the working day after.
      for (const day of others.filter(isWeekend)) add(weekdayOf(day) === SAT ? previousWorkday(day, days) : nextWorkday(day, days));
      // Next year's founding day on a Saturday is made up on this year's last day.
      if (weekdayOf(key(y + 1, 1, 1)) === SAT) add(key(y, 12, 31));
      break;
    }
    case "JP": {
      add(key(y, 1, 1), nthWeekday(y, 1, MON, 2), key(y, 2, 11), key(y, 2, 23), vernalEquinox(y), key(y, 4, 29), key(y, 5, 3), key(y, 5, 4),
        key(y, 5, 5), nthWeekday(y, 7, MON, 3), key(y, 8, 11), nthWeekday(y, 9, MON, 3), autumnalEquinox(y), nthWeekday(y, 10, MON, 2),
        key(y, 11, 3), key(y, 11, 23));
      const national = [...days].sort();
      // A day between two holidays is a holiday; a holiday on a Sunday passes to the next free day.
      for (const day of national) if (days.has(addDays(2, day)) && !days.has(addDays(1, day))) add(addDays(1, day));
      for (const day of national.filter((d) => weekdayOf(d) === SUN)) {
        let d = addDays(1, day);
        while (days.has(d)) d = addDays(1, d);
        add(d);
      }
      break;
    }
    case "KR": {
      const seollal = [-1, 0, 1].map((n) => addDays(n, lunar(y, 1, 1, "dangi")));
      const chuseok = [-1, 0, 1].map((n) => addDays(n, lunar(y, 8, 15, "dangi")));
      const withSubstitute = [key(y, 3, 1), key(y, 5, 1), key(y, 5, 5), lunar(y, 4, 8, "dangi"), key(y, 7, 17), key(y, 8, 15), key(y, 10, 3),
        key(y, 10, 9), key(y, 12, 25)];
      add(key(y, 1, 1), ...seollal, ...chuseok, ...withSubstitute, key(y, 6, 6), ...given("local_election"));
      // The new-year and harvest breaks make up a Sunday; the other holidays a Saturday or a Sunday.
      for (const block of [seollal, chuseok]) if (block.some((d) => weekdayOf(d) === SUN)) add(nextWorkday(block[2]!, days, [SUN]));
      for (const day of withSubstitute.filter(isWeekend)) add(nextWorkday(day, days));
      break;
    }
    case "SG": {
      const base = [key(y, 1, 1), lny, addDays(1, lny), islamic(y, 10, 1), addDays(-2, e), key(y, 5, 1), islamic(y, 12, 10),
        ...given("vesak_day"), key(y, 8, 9), ...given("deepavali"), key(y, 12, 25)];
      add(...base);
      for (const day of base.filter((d) => weekdayOf(d) === SUN)) add(nextWorkday(day, days, [SUN]));
      break;
    }
    case "MY":
      add(lny, addDays(1, lny), islamic(y, 10, 1), islamic(y, 10, 2), key(y, 5, 1), islamic(y, 12, 10), ...given("wesak_day"),
        nthWeekday(y, 6, MON, 1), islamic(y, 1, 1), islamic(y, 3, 12), key(y, 8, 31), key(y, 9, 16), ...given("deepavali"), key(y, 12, 25));
      break;
    case "US": {
      const base = [key(y, 1, 1), nthWeekday(y, 1, MON, 3), nthWeekday(y, 2, MON, 3), nthWeekday(y, 5, MON, -1), key(y, 6, 19), key(y, 7, 4),
        nthWeekday(y, 9, MON, 1), nthWeekday(y, 10, MON, 2), key(y, 11, 11), nthWeekday(y, 11, 4, 4), key(y, 12, 25)];
      add(...base);
      // Saturday is observed on the Friday before, Sunday on the Monday after; a 1 January Saturday falls to the year before.
      for (const day of base) {
        if (weekdayOf(day) === SAT && day !== key(y, 1, 1)) add(addDays(-1, day));
        if (weekdayOf(day) === SUN) add(addDays(1, day));
      }
      if (weekdayOf(key(y + 1, 1, 1)) === SAT) add(key(y, 12, 31));
      break;
    }
    case "CA": {
      let victoria: DayKey = key(y, 5, 24);
      while (weekdayOf(victoria) !== MON) victoria = addDays(-1, victoria);
      add(key(y, 1, 1), addDays(-2, e), victoria, key(y, 7, 1), nthWeekday(y, 9, MON, 1), key(y, 9, 30), nthWeekday(y, 10, MON, 2),
        key(y, 11, 11), key(y, 12, 25), key(y, 12, 26));
      break;
    }
    case "GB": {
      add(key(y, 1, 1), addDays(-2, e), addDays(1, e), nthWeekday(y, 5, MON, 1), nthWeekday(y, 5, MON, -1), nthWeekday(y, 8, MON, -1),
        key(y, 12, 25), key(y, 12, 26));
      // Each of these on a weekend gets the next weekday that no other holiday holds.
      for (const day of [key(y, 1, 1), key(y, 12, 25), key(y, 12, 26)].filter(isWeekend)) add(nextWorkday(day, days));
      break;
    }
    case "DE":
      add(key(y, 1, 1), addDays(-2, e), addDays(1, e), key(y, 5, 1), addDays(39, e), addDays(50, e), key(y, 10, 3), key(y, 12, 25), key(y, 12, 26));
      break;
    case "FR":
      add(key(y, 1, 1), addDays(1, e), key(y, 5, 1), key(y, 5, 8), addDays(39, e), addDays(50, e), key(y, 7, 14), key(y, 8, 15), key(y, 11, 1),
        key(y, 11, 11), key(y, 12, 25));
      break;
    case "ES":
      add(key(y, 1, 1), key(y, 1, 6), addDays(-2, e), key(y, 5, 1), key(y, 8, 15), key(y, 10, 12), key(y, 11, 1), key(y, 12, 6), key(y, 12, 8),
        key(y, 12, 25));
      break;
    case "PT":
      add(key(y, 1, 1), addDays(-2, e), e, key(y, 4, 25), key(y, 5, 1), addDays(60, e), key(y, 6, 10), key(y, 8, 15), key(y, 10, 5),
        key(y, 11, 1), key(y, 12, 1), key(y, 12, 8), key(y, 12, 25));
      break;
    default:
      throw new Error(`no rules for ${code}`);
  }
  return days;
}
