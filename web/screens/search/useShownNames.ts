/**
 * The names the data pack gives the solar terms and festivals, which the day
 * page, the month grid and the notifications show, so that search finds an
 * item by the name the user has seen. Read once per sheet, language, region
 * and lunar table from one year of the pack; until then (or when the pack
 * cannot be read) search knows the tables' names alone.
 */
import { useEffect, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { parseDayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { NO_SHOWN_NAMES, type ShownNames } from "../../calendar-core/searchIndex";
import type { SolarTermIndex } from "../../calendar-core/solarTermNames";
import { TRADITIONAL_FESTIVALS, festivalDate, type FestivalIndex } from "../../calendar-core/traditionalFestivals";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";

export function useShownNames(
  language: UiLanguage,
  region: RegionKey,
  lunar: LunarMonthTable | null,
  year: number,
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack>,
): ShownNames {
  const [held, setHeld] = useState<{ key: string; names: ShownNames } | null>(null);
  const key = `${language}/${region}/${year}`;

  useEffect(() => {
    let current = true;
    open(language, region)
      .then((pack) => readShownNames(pack, lunar, year))
      .then(
        (names) => void (current && setHeld({ key, names })),
        () => {
          // The tables' names still find every item.
        },
      );
    return () => {
      current = false;
    };
  }, [key, language, region, lunar, year, open]);

  return held?.key === key ? held.names : NO_SHOWN_NAMES;
}

/**
 * The year's solar-term names by index (only from a year with all 24), and
 * each festival's title and month-grid badge on its day of that lunar year.
 * A festival day that cannot be read adds nothing.
 */
export async function readShownNames(pack: DataPack, lunar: LunarMonthTable | null, year: number): Promise<ShownNames> {
  const terms = await pack.terms(year);
  const festivals = new Map<FestivalIndex, readonly string[]>();
  if (lunar !== null) {
    await Promise.all(
      TRADITIONAL_FESTIVALS.map(async (_, index) => {
        const date = festivalDate(index as FestivalIndex, year, lunar);
        const day = date === null ? null : await pack.day(...parseDayKey(date)).catch(() => null);
        const names = [day?.localTitle, day?.gridBadge].filter((name): name is string => typeof name === "string" && name !== "");
        if (names.length > 0) festivals.set(index as FestivalIndex, names);
      }),
    );
  }
  return {
    terms: new Map(terms.length === 24 ? terms.map((term, index) => [index as SolarTermIndex, [term.name]]) : []),
    festivals,
  };
}
