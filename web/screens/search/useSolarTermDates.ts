/**
 * The solar-term dates a search sheet needs, loaded from the pack one batch
 * per new set of years and kept for the sheet's life. A batch is all or
 * nothing; answers for an older set, language or region are dropped.
 */
import { useEffect, useMemo, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import type { DayKey } from "../../calendar-core/dayKey";
import { inSupportedYears } from "../../calendar-core/searchCalendar";
import type { RegionKey } from "../../words/valueLists";
import type { UiLanguage } from "../../words/languages";

export type TermDates = ReadonlyMap<number, readonly DayKey[]>;

export function useSolarTermDates(
  language: UiLanguage,
  region: RegionKey,
  wanted: readonly number[],
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack>,
): TermDates {
  const [held, setHeld] = useState<{ language: UiLanguage; region: RegionKey; dates: TermDates }>({ language, region, dates: new Map() });
  // A language or region change starts from an empty map: the terms come from the new pack.
  const dates = held.language === language && held.region === region ? held.dates : new Map<number, readonly DayKey[]>();
  const missing = useMemo(
    () => [...new Set(wanted)].filter((year) => inSupportedYears(year) && !dates.has(year)).sort((a, b) => a - b),
    [wanted, dates],
  );
  const missingKey = missing.join(",");

  useEffect(() => {
    if (missing.length === 0) return;
    let current = true;
    open(language, region)
      .then((pack) => Promise.all(missing.map((year) => pack.terms(year))))
      .then(
        (lists) => {
          if (!current) return;
          setHeld((previous) => {
            const base = previous.language === language && previous.region === region ? previous.dates : new Map<number, readonly DayKey[]>();
            const next = new Map(base);
            missing.forEach((year, i) => next.set(year, lists[i]!.map((term) => term.date)));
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
