import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { DataPack } from "../../calendar-core/dataPack";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";
import type { CalendarDate } from "./calendarDate";
import { useDataPack, type CalendarPack } from "./useDataPack";
import { useDayRecords, type DayRecords } from "./useDayRecords";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

/** A promise settled by the test. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

let root: Root;
beforeEach(() => {
  root = createRoot(document.createElement("div"));
});
afterEach(() => act(() => root.unmount()));

const fakePack = (name: string) => ({ name }) as unknown as DataPack;

describe("opening the pack", () => {
  let seen: CalendarPack;
  const opens: Record<string, ReturnType<typeof deferred<DataPack>>[]> = {};
  const open = (language: UiLanguage, region: RegionKey) => {
    const next = deferred<DataPack>();
    (opens[`${language}/${region}`] ??= []).push(next);
    return next.promise;
  };
  function Probe({ language }: { language: UiLanguage }) {
    seen = useDataPack(language, "taiwan", open);
    return null;
  }

  it("drops the answer of a superseded pair, keeps the previous pack while opening, and retries after a failure", async () => {
    await act(async () => root.render(<Probe language="en" />));
    await act(async () => root.render(<Probe language="ja" />));
    await act(async () => opens["en/taiwan"]![0]!.resolve(fakePack("en")));
    expect(seen.pack).toBeNull();
    await act(async () => opens["ja/taiwan"]![0]!.resolve(fakePack("ja")));
    expect(seen.pack).toMatchObject({ name: "ja" });

    await act(async () => root.render(<Probe language="ko" />));
    await act(async () => opens["ko/taiwan"]![0]!.reject(new Error("offline")));
    expect(seen).toMatchObject({ failed: true, pack: { name: "ja" } });
    await act(async () => seen.retry());
    expect(seen.failed).toBe(true); // still, while the retry is under way
    await act(async () => opens["ko/taiwan"]![1]!.resolve(fakePack("ko")));
    expect(seen).toMatchObject({ failed: false, pack: { name: "ko" } });
  });
});

describe("the records in view", () => {
  let seen: DayRecords;
  const days = (month: number, count: number): CalendarDate[] =>
    Array.from({ length: count }, (_, i) => ({ year: 2025, month, day: i + 1 }));
  const record = (text: string) => ({ disclaimer: text }) as AlmanacDay;

  function Probe({ pack, dates }: { pack: DataPack; dates: CalendarDate[] }) {
    seen = useDayRecords(pack, dates);
    return null;
  }

  it("replace the map whole once a set has settled, leave failed or missing days out, and drop a superseded set", async () => {
    const answers = new Map<string, ReturnType<typeof deferred<AlmanacDay | null>>>();
    const pack = {
      loadedDay: () => undefined,
      day: (year: number, month: number, day: number) => {
        const next = deferred<AlmanacDay | null>();
        answers.set(`${year}-${month}-${day}`, next);
        return next.promise;
      },
    } as unknown as DataPack;

    await act(async () => root.render(<Probe pack={pack} dates={[...days(3, 2), { year: 1900, month: 12, day: 31 }]} />));
    await act(async () => answers.get("2025-3-1")!.resolve(record("one")));
    expect(seen.size).toBe(0); // not until every request has settled
    await act(async () => answers.get("2025-3-2")!.reject(new Error("broken year file")));
    expect([...seen.keys()]).toEqual(["2025-3-1"]); // 1900 was never asked
    expect(answers.has("1900-12-31")).toBe(false);

    await act(async () => root.render(<Probe pack={pack} dates={days(4, 1)} />));
    const april = answers.get("2025-4-1")!;
    await act(async () => root.render(<Probe pack={pack} dates={days(5, 1)} />));
    await act(async () => april.resolve(record("april")));
    expect([...seen.keys()]).toEqual(["2025-3-1"]); // the April answer came too late
    await act(async () => answers.get("2025-5-1")!.resolve(null));
    expect(seen.size).toBe(0);
  });

  it("are there in the first render when their years have loaded, without asking again", async () => {
    const asked: string[] = [];
    const loaded = (year: number, month: number, day: number) => {
      if (day === 4) throw new Error("malformed record");
      return year === 2025 ? (day === 2 ? null : record(`${month}/${day}`)) : undefined;
    };
    const pack = {
      loadedDay: loaded,
      day: async (year: number, month: number, day: number) => {
        asked.push(`${year}-${month}-${day}`);
        return loaded(year, month, day) ?? null;
      },
    } as unknown as DataPack;
    const firstRenders: number[] = [];
    function FirstRender({ dates }: { dates: CalendarDate[] }) {
      const records = useDayRecords(pack, dates);
      const [first] = useState(records.size);
      firstRenders.push(first);
      seen = records;
      return null;
    }

    await act(async () => root.render(<FirstRender dates={days(3, 3)} />));
    expect(firstRenders[0]).toBe(2); // 2 March has no record
    expect(asked).toEqual([]);
    // A day still in view keeps its record object: what draws it sees no change.
    const first = seen.get("2025-3-1");
    await act(async () => root.render(<FirstRender dates={days(3, 5)} />));
    expect(seen.get("2025-3-1")).toBe(first);
    expect([...seen.keys()]).toEqual(["2025-3-1", "2025-3-3", "2025-3-5"]); // 4 March does not decode
    await act(async () => root.render(<FirstRender dates={[{ year: 2026, month: 1, day: 1 }]} />));
    expect(asked).toEqual(["2026-1-1"]); // a year not yet loaded is asked for
    expect(seen.size).toBe(0);
  });
});
