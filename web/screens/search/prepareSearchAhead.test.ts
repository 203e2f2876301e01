import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DataPack } from "../../calendar-core/dataPack";
import { formatDayKey, parseDayKey, todayString } from "../../calendar-core/dayKey";
import { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { LUNAR_CHINA_2019_2026 } from "../../calendar-core/testSupport/lunarChina2019to2026";
import { newEvent } from "../../schedule/newEvent";
import { eventStore } from "../../schedule/stores";
import { prepareSearchAhead } from "./prepareSearchAhead";
import { sharedSearchNames } from "./sharedSearchRecords";
import { knownShownNames } from "./useShownNames";
import { knownTermDates } from "./useSolarTermDates";

const lunar = LunarMonthTable.fromRows(LUNAR_CHINA_2019_2026);
const thisYear = parseDayKey(todayString())[0];

function fakePack(): DataPack & { asked: string[] } {
  const asked: string[] = [];
  return {
    asked,
    terms: async (year: number) => {
      asked.push(`terms ${year}`);
      return Array.from({ length: 24 }, (_, i) => ({ date: formatDayKey(year, 1, i + 1), name: `term ${i}` }));
    },
    day: async () => ({ localTitle: "Shown title", gridBadge: null }) as unknown as AlmanacDay,
  } as unknown as DataPack & { asked: string[] };
}

/** Runs the idle steps one at a time, as the test asks. */
function steppedSchedule() {
  const queue: (() => unknown)[] = [];
  let ran = 0;
  const runAll = async () => {
    for (let step = queue.shift(); step; step = queue.shift(), ran++) await step();
  };
  return { schedule: (step: () => unknown) => void queue.push(step), queue, runAll, ran: () => ran };
}

describe("the search sheet's needs made ahead", () => {
  it("leaves the pack's term dates and shown names and the compared names where a sheet finds them, and the page as it was", async () => {
    const pack = fakePack();
    const host = document.createElement("main");
    document.body.append(host);
    const idle = steppedSchedule();
    prepareSearchAhead("en", "taiwan", lunar, { open: async () => pack, schedule: idle.schedule, sheetHost: () => host });
    await idle.runAll();

    expect([...knownTermDates(pack).keys()]).toEqual([thisYear, thisYear + 1].filter((year) => year <= 2100));
    const shown = knownShownNames(pack, lunar, thisYear);
    expect(shown?.terms.get(0)).toEqual(["term 0"]);
    // The sheet's own call answers the same names, made once.
    expect(sharedSearchNames("en", shown!)).toBe(sharedSearchNames("en", shown!));
    expect(host.childElementCount).toBe(0);
    host.remove();
  });

  it("styles the sheet first, right after the pack: an open in the first second needs that most", async () => {
    const idle = steppedSchedule();
    const sheetHost = vi.fn(() => null);
    prepareSearchAhead("en", "taiwan", lunar, { open: async () => fakePack(), schedule: idle.schedule, sheetHost });
    await idle.queue.shift()!();
    expect(sheetHost).not.toHaveBeenCalled();
    await idle.queue.shift()!();
    expect(sheetHost).toHaveBeenCalledTimes(1);
  });

  it("stops between steps once told to, and after a step that fails", async () => {
    const pack = fakePack();
    const stopped = steppedSchedule();
    const stop = prepareSearchAhead("en", "taiwan", lunar, { open: async () => pack, schedule: stopped.schedule });
    await stopped.queue.shift()!();
    stop();
    await stopped.runAll();
    expect(pack.asked).toEqual([]);

    const failing = steppedSchedule();
    const sheetHost = vi.fn(() => null);
    prepareSearchAhead("en", "taiwan", lunar, { open: () => Promise.reject(new Error("offline")), schedule: failing.schedule, sheetHost });
    await failing.runAll();
    expect(sheetHost).not.toHaveBeenCalled();
  });

  it("searches the records a part a step, however many there are", async () => {
    const steps = async () => {
      const idle = steppedSchedule();
      prepareSearchAhead("en", "taiwan", lunar, { open: async () => fakePack(), schedule: idle.schedule, sheetHost: () => null });
      await idle.runAll();
      return idle.ran();
    };
    eventStore.set([]);
    const withNone = await steps();
    eventStore.set(Array.from({ length: 1200 }, (_, i) => ({ ...newEvent("2026-03-15"), title: `Event ${i}` })));
    expect(await steps()).toBe(withNone + 2);
    eventStore.set([]);
  });
});
