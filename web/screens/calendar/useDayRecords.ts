/** The almanac records of the dates in view. */
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DataPack } from "../../calendar-core/dataPack";
import { calendarDateKey, inSupportedRange, type CalendarDate } from "./calendarDate";

export type DayRecords = ReadonlyMap<string, AlmanacDay>;

const NO_RECORDS: DayRecords = new Map();

/** The answers of a set of dates, kept with what they answer. */
interface Settled {
  readonly pack: DataPack;
  readonly datesKey: string;
  readonly records: DayRecords;
}

/** A day whose record does not decode is left out, as a failed request is. */
function loadedDay(pack: DataPack, date: CalendarDate): AlmanacDay | null | undefined {
  try {
    return pack.loadedDay(date.year, date.month, date.day);
  } catch {
    return null;
  }
}

/**
 * The records of `dates` when every year they fall in has loaded, else none:
 * a month of loaded years is drawn in the render that shows it. A day the
 * grid shows already keeps its record object, so what draws it (the selected
 * day's page) sees no change.
 */
function loadedRecords(pack: DataPack, dates: readonly CalendarDate[], shown: Settled | null): DayRecords | null {
  const loaded = new Map<string, AlmanacDay>();
  for (const date of dates) {
    const key = calendarDateKey(date);
    const kept = shown?.pack === pack ? shown.records.get(key) : undefined;
    const record = kept ?? loadedDay(pack, date);
    if (record === undefined) return null;
    if (record) loaded.set(key, record);
  }
  return loaded;
}

/**
 * `calendarDateKey` → record of each date in view that the pack has. The map
 * is replaced whole once every request of a new set of dates (or a new pack)
 * has settled, so the grid never shows half a month; until then the previous
 * map stays. Answers for a superseded set, pack or a closed screen are dropped.
 */
export function useDayRecords(pack: DataPack | null, dates: readonly CalendarDate[]): DayRecords {
  // The dates as one value, so a new array of the same days asks nothing again.
  const datesKey = dates.map(calendarDateKey).join(",");
  const wanted = useMemo(() => dates.filter(inSupportedRange), [datesKey]);
  // What the grid shows now: the map a set that is still loading leaves in place.
  const shown = useRef<Settled | null>(null);
  const ready = useMemo(() => (pack ? loadedRecords(pack, wanted, shown.current) : null), [pack, wanted]);
  const [settled, setSettled] = useState<Settled | null>(null);
  const current =
    ready && pack
      ? { pack, datesKey, records: ready }
      : settled && settled.pack === pack && settled.datesKey === datesKey
        ? settled
        : shown.current;
  useLayoutEffect(() => {
    shown.current = current;
  });

  useEffect(() => {
    if (!pack || ready) return;
    let live = true;
    Promise.allSettled(wanted.map((date) => pack.day(date.year, date.month, date.day))).then((answers) => {
      if (!live) return;
      const loaded = new Map<string, AlmanacDay>();
      answers.forEach((answer, i) => {
        if (answer.status === "fulfilled" && answer.value) loaded.set(calendarDateKey(wanted[i]!), answer.value);
      });
      setSettled({ pack, datesKey, records: loaded });
    });
    return () => {
      live = false;
    };
  }, [pack, datesKey, wanted, ready]);

  return current?.records ?? NO_RECORDS;
}
