/**
 * The names the data pack gives the solar terms and festivals, which the day
 * page, the month grid and the notifications show, so that search finds an
 * item by the name the user has seen. Read once per language, region, lunar
 * table and year from one year of the pack, and kept with the pack, so a
 * sheet opened again (or one whose names were read ahead) has them in its
 * first frame; until then (or when the pack cannot be read) search knows the
 * tables' names alone.
 */
import { useEffect, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { openDataPack, openedDataPack } from "../../calendar-core/dataPackRuntime";
import { parseDayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { NO_SHOWN_NAMES, type ShownNames } from "../../calendar-core/searchIndex";
import type { SolarTermIndex } from "../../calendar-core/solarTermNames";
import { TRADITIONAL_FESTIVALS, festivalDate, type FestivalIndex } from "../../calendar-core/traditionalFestivals";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";

/** The last names read from each pack, with what they were read for. */
const namesOfPack = new WeakMap<DataPack, { readonly lunar: LunarMonthTable | null; readonly year: number; readonly names: ShownNames }>();

/** The names already read from this pack for this lunar table and year, if any. */
export function knownShownNames(pack: DataPack | undefined, lunar: LunarMonthTable | null, year: number): ShownNames | undefined {
  const known = pack && namesOfPack.get(pack);
  return known && known.lunar === lunar && known.year === year ? known.names : undefined;
}

/** The pack's names for this lunar table and year, read once and kept with the pack. */
export async function loadShownNames(pack: DataPack, lunar: LunarMonthTable | null, year: number): Promise<ShownNames> {
  const known = knownShownNames(pack, lunar, year);
  if (known) return known;
  const { names, whole } = await readNames(pack, lunar, year);
  // A festival day that could not be read (offline) is asked again next time.
  if (whole) namesOfPack.set(pack, { lunar, year, names });
  return names;
}

export function useShownNames(
  language: UiLanguage,
  region: RegionKey,
  lunar: LunarMonthTable | null,
  year: number,
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack>,
  // The pack `open` already holds, if any: names read from it before are there at once.
  opened: (language: UiLanguage, region: RegionKey) => DataPack | undefined = open === openDataPack ? openedDataPack : () => undefined,
): ShownNames {
  const [held, setHeld] = useState<{ key: string; names: ShownNames } | null>(null);
  const key = `${language}/${region}/${year}`;
  const known = knownShownNames(opened(language, region), lunar, year);

  useEffect(() => {
    if (known) return;
    let current = true;
    open(language, region)
      .then((pack) => loadShownNames(pack, lunar, year))
      .then(
        (names) => void (current && setHeld({ key, names })),
        () => {
          // The tables' names still find every item.
        },
      );
    return () => {
      current = false;
    };
  }, [key, language, region, lunar, year, open, known]);

  return known ?? (held?.key === key ? held.names : NO_SHOWN_NAMES);
}

/**
 * The year's solar-term names by index (only from a year with all 24), and
 * each festival's title and month-grid badge on its day of that lunar year.
 * A festival day that cannot be read adds nothing.
 */
export async function readShownNames(pack: DataPack, lunar: LunarMonthTable | null, year: number): Promise<ShownNames> {
  return (await readNames(pack, lunar, year)).names;
}

/** `readShownNames`, and whether every festival day was read (only then are the names kept). */
async function readNames(pack: DataPack, lunar: LunarMonthTable | null, year: number): Promise<{ names: ShownNames; whole: boolean }> {
  const terms = await pack.terms(year);
  const festivals = new Map<FestivalIndex, readonly string[]>();
  let whole = true;
  if (lunar !== null) {
    await Promise.all(
      TRADITIONAL_FESTIVALS.map(async (_, index) => {
        const date = festivalDate(index as FestivalIndex, year, lunar);
        const day =
          date === null
            ? null
            : await pack.day(...parseDayKey(date)).catch(() => {
                whole = false;
                return null;
              });
        const names = [day?.localTitle, day?.gridBadge].filter((name): name is string => typeof name === "string" && name !== "");
        if (names.length > 0) festivals.set(index as FestivalIndex, names);
      }),
    );
  }
  const names = {
    terms: new Map(terms.length === 24 ? terms.map((term, index) => [index as SolarTermIndex, [term.name]]) : []),
    festivals,
  };
  return { names, whole };
}
