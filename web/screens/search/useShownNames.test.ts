import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DataPack } from "../../calendar-core/dataPack";
import { formatDayKey, type DayKey } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import { knownShownNames, loadShownNames, readShownNames } from "./useShownNames";

const lunar = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);

/** A pack whose festival days carry a title and badge, but for Mid-Autumn (2025-10-06), which fails to load. */
function pack(termCount: number): DataPack {
  return {
    terms: async (year: number) => Array.from({ length: termCount }, (_, i) => ({ date: formatDayKey(year, 1, i + 1), name: `term ${i}` })),
    day: async (year: number, month: number, day: number) => {
      const date: DayKey = formatDayKey(year, month, day);
      if (date === "2025-10-06") throw new Error("offline");
      if (date === "2025-01-29") return { localTitle: "Lunar New Year", gridBadge: "LNY" } as AlmanacDay;
      if (date === "2025-05-31") return { localTitle: "Dragon Boat Festival", gridBadge: null } as AlmanacDay;
      return { localTitle: null, gridBadge: null } as AlmanacDay;
    },
  } as unknown as DataPack;
}

describe("the names a pack shows", () => {
  it("takes each term's name by its place in a full year, and each festival's title and badge on its day", async () => {
    const names = await readShownNames(pack(24), lunar, 2025);
    expect([names.terms.size, names.terms.get(6)]).toEqual([24, ["term 6"]]);
    expect([...names.festivals]).toEqual([
      [1, ["Lunar New Year", "LNY"]],
      [5, ["Dragon Boat Festival"]],
    ]);
  });

  it("takes no term names from a year without exactly 24, and no festival names without the lunar table", async () => {
    const names = await readShownNames(pack(23), null, 2025);
    expect([names.terms.size, names.festivals.size]).toEqual([0, 0]);
  });

  it("keeps a whole read with the pack, and reads again after a festival day failed", async () => {
    const failing = pack(24);
    await loadShownNames(failing, lunar, 2025);
    expect(knownShownNames(failing, lunar, 2025)).toBeUndefined();
    const names = await loadShownNames(failing, lunar, 2024);
    expect([knownShownNames(failing, lunar, 2024), knownShownNames(failing, null, 2024), knownShownNames(failing, lunar, 2025)]).toEqual([names, undefined, undefined]);
  });
});
