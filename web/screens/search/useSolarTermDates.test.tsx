import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { DataPack } from "../../calendar-core/dataPack";
import type { DayKey } from "../../calendar-core/dayKey";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";
import { loadTermDates, useSolarTermDates, type TermDates } from "./useSolarTermDates";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
beforeEach(() => {
  root = createRoot(document.createElement("div"));
});
afterEach(() => act(() => root.unmount()));

/** A pack whose `terms` answers when the test says; each year's answer has `count` dates. */
function fakePacks(count = 24) {
  const asked: string[] = [];
  const pending: (() => void)[] = [];
  const open = (language: UiLanguage, region: RegionKey) =>
    Promise.resolve({
      terms: (year: number) => {
        asked.push(`${language}/${region}/${year}`);
        return new Promise((resolve) =>
          pending.push(() => resolve(Array.from({ length: count }, (_, i) => ({ date: `${year}-01-${String(i + 1).padStart(2, "0")}` as DayKey })))),
        );
      },
    } as unknown as DataPack);
  const answerAll = async () => {
    await act(async () => {
      await Promise.resolve();
      while (pending.length) pending.shift()!();
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
  };
  return { open, asked, answerAll };
}

let seen: TermDates = new Map();
function Probe(props: { language: UiLanguage; years: number[]; open: (l: UiLanguage, r: RegionKey) => Promise<DataPack> }) {
  seen = useSolarTermDates(props.language, "taiwan", props.years, props.open);
  return null;
}

describe("solar-term dates of a search sheet", () => {
  it("asks each year once per opening, a typed year once more, and reloads for a new language", async () => {
    const packs = fakePacks();
    await act(async () => root.render(<Probe language="en" years={[2025, 2026]} open={packs.open} />));
    await packs.answerAll();
    expect([...seen.keys()]).toEqual([2025, 2026]);
    await act(async () => root.render(<Probe language="en" years={[2025, 2026, 2031]} open={packs.open} />));
    await packs.answerAll();
    await act(async () => root.render(<Probe language="en" years={[2025, 2026, 2031]} open={packs.open} />));
    expect(packs.asked).toEqual(["en/taiwan/2025", "en/taiwan/2026", "en/taiwan/2031"]);
    await act(async () => root.render(<Probe language="ja" years={[2025, 2026]} open={packs.open} />));
    await packs.answerAll();
    expect(packs.asked.slice(3)).toEqual(["ja/taiwan/2025", "ja/taiwan/2026"]);
    expect([...seen.keys()]).toEqual([2025, 2026]);
  });

  it("drops an answer for a set of years that has changed meanwhile, and skips years outside 1901–2100", async () => {
    const packs = fakePacks();
    await act(async () => root.render(<Probe language="en" years={[2025, 2026, 2101]} open={packs.open} />));
    await act(async () => root.render(<Probe language="ko" years={[2025, 2026]} open={packs.open} />));
    await packs.answerAll();
    expect(packs.asked.filter((a) => a.endsWith("2101"))).toEqual([]);
    // Only the Korean answer stands.
    expect(packs.asked).toEqual(["en/taiwan/2025", "en/taiwan/2026", "ko/taiwan/2025", "ko/taiwan/2026"]);
    expect([...seen.keys()]).toEqual([2025, 2026]);
  });

  it("draws its first frame with the dates read from the pack before, and asks nothing more", async () => {
    const packs = fakePacks();
    const pack = await packs.open("en", "taiwan");
    const reading = loadTermDates(pack, [2025, 2026]);
    await packs.answerAll();
    await reading;
    const firstDrawn: TermDates[] = [];
    function FirstFrame() {
      firstDrawn.push(useSolarTermDates("en", "taiwan", [2025, 2026], packs.open, () => pack));
      return null;
    }
    await act(async () => root.render(<FirstFrame />));
    expect([...firstDrawn[0]!.keys()]).toEqual([2025, 2026]);
    expect(packs.asked).toEqual(["en/taiwan/2025", "en/taiwan/2026"]);
  });
});
