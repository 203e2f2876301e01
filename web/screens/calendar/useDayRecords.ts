/** The almanac records of the dates in view. */
import { useEffect, useState } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DataPack } from "../../calendar-core/dataPack";
import { calendarDateKey, inSupportedRange, type CalendarDate } from "./calendarDate";

export type DayRecords = ReadonlyMap<string, AlmanacDay>;

const NO_RECORDS: DayRecords = new Map();

/**
 * `calendarDateKey` → record of each date in view that the pack has. The map
 * is replaced whole once every request of a new set of dates (or a new pack)
 * has settled, so the grid never shows half a month; until then the previous
 * map stays. Answers for a superseded set, pack or a closed screen are dropped.
 */
export function useDayRecords(pack: DataPack | null, dates: readonly CalendarDate[]): DayRecords {
  const [records, setRecords] = useState<DayRecords>(NO_RECORDS);
  // The dates as one value, so a new array of the same days asks nothing again.
  const datesKey = dates.map(calendarDateKey).join(",");

  useEffect(() => {
    if (!pack) return;
    let current = true;
    const wanted = dates.filter(inSupportedRange);
    Promise.allSettled(wanted.map((date) => pack.day(date.year, date.month, date.day))).then((answers) => {
      if (!current) return;
      const loaded = new Map<string, AlmanacDay>();
      answers.forEach((answer, i) => {
        if (answer.status === "fulfilled" && answer.value) loaded.set(calendarDateKey(wanted[i]!), answer.value);
      });
      setRecords(loaded);
    });
    return () => {
      current = false;
    };
    // `dates` is read through `datesKey`: the same days in a new array are no new request.
  }, [pack, datesKey]);

  return records;
}
