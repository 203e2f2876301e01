/**
 * The solar-term dates a search sheet needs, loaded from the pack one batch
 * per new set of years. A batch is all or nothing; answers for an older set,
 * language or region are dropped. The dates read are kept with the pack
 * itself, so a sheet opened again, or one whose years were read ahead, draws
 * its first frame with them and reads nothing.
 */
import { useEffect, useMemo, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { openDataPack, openedDataPack } from "../../calendar-core/dataPackRuntime";
import type { DayKey } from "../../calendar-core/dayKey";
import { inSupportedYears } from "../../calendar-core/searchCalendar";
import type { RegionKey } from "../../words/valueLists";
import type { UiLanguage } from "../../words/languages";

export type TermDates = ReadonlyMap<number, readonly DayKey[]>;

const NO_DATES: TermDates = new Map();

// Replaced, never changed in place: a sheet holding one map sees it stay as it was.
const datesOfPack = new WeakMap<DataPack, TermDates>();

/** The dates read so far from this pack (the same map until more are read). */
export function knownTermDates(pack: DataPack | undefined): TermDates {
  return (pack && datesOfPack.get(pack)) ?? NO_DATES;
}

/** Reads the years the pack has not answered yet (all or none) and keeps them with it. */
export async function loadTermDates(pack: DataPack, years: readonly number[]): Promise<TermDates> {
  const missing = years.filter((year) => !knownTermDates(pack).has(year));
  if (missing.length === 0) return knownTermDates(pack);
  const lists = await Promise.all(missing.map((year) => pack.terms(year)));
  const next = new Map(knownTermDates(pack));
  missing.forEach((year, i) => next.set(year, lists[i]!.map((term) => term.date)));
  datesOfPack.set(pack, next);
  return next;
}

export function useSolarTermDates(
  language: UiLanguage,
  region: RegionKey,
  wanted: readonly number[],
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack>,
  // The pack `open` already holds, if any: its dates read before are there at once.
  opened: (language: UiLanguage, region: RegionKey) => DataPack | undefined = open === openDataPack ? openedDataPack : () => undefined,
): TermDates {
  const [held, setHeld] = useState(() => ({ language, region, dates: knownTermDates(opened(language, region)) }));
  // A language or region change starts from the new pack's dates: the terms come from it.
  const dates = held.language === language && held.region === region ? held.dates : knownTermDates(opened(language, region));
  const missing = useMemo(
    () => [...new Set(wanted)].filter((year) => inSupportedYears(year) && !dates.has(year)).sort((a, b) => a - b),
    [wanted, dates],
  );
  const missingKey = missing.join(",");

  useEffect(() => {
    if (missing.length === 0) return;
    let current = true;
    open(language, region)
      .then((pack) => loadTermDates(pack, missing))
      .then(
        (read) => {
          if (!current) return;
          setHeld((previous) => {
            const base = previous.language === language && previous.region === region ? previous.dates : NO_DATES;
            const next = new Map(base);
            for (const year of missing) next.set(year, read.get(year)!);
            return { language, region, dates: next };
          });
        },
        () => {
          // Nothing is added; the years are asked again when the set changes.
        },
      );
    return () => {
      current = false;
    };
    // The set of years is the dependency, by value (`missing` is rebuilt on every drawing).
  }, [missingKey, language, region, open]);

  return dates;
}
