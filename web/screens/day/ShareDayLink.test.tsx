import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import { DEFAULT_DISPLAY_PREFS } from "../../calendar-core/displayPrefs";
import { ShareDayLink } from "./ShareDayLink";

const shareDayImage = vi.hoisted(() => vi.fn<(...args: unknown[]) => Promise<string | null>>());
vi.mock("../share/shareDayImage", () => ({ shareDayImage }));

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const item = (text: string) => ({ text }) as AlmanacDay["yi"][number];
const record = {
  headers: { iso: "Friday · Week 14", us: "Friday · Week 14", hidden: "Friday" },
  astronomical: [item("Yi-Si year"), item("Lunar month 3, day 7")],
  termWithoutMoment: { index: 2, text: "Clear and Bright" },
  yi: "abcdefgh".split("").map(item),
  ji: [],
} as unknown as AlmanacDay;

let root: Root;
let container: HTMLElement;
beforeEach(() => {
  shareDayImage.mockReset();
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  act(() =>
    root.render(<ShareDayLink language="en" record={record} date={{ year: 2025, month: 4, day: 4 }} prefs={DEFAULT_DISPLAY_PREFS} />),
  );
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const button = () => container.querySelector("button")!;
const lines = () => [...container.querySelectorAll("p")].map((p) => [p.getAttribute("role"), p.textContent]);

describe("the share link", () => {
  it("hands over the day's texts and is disabled while the save is under way", async () => {
    let finish!: (name: string | null) => void;
    shareDayImage.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    act(() => button().click());
    expect(button().disabled).toBe(true);
    act(() => button().click());
    expect(shareDayImage).toHaveBeenCalledTimes(1);
    expect(shareDayImage).toHaveBeenCalledWith("en", {
      title: "April 4",
      subtitle: expect.any(String),
      lunar: "Lunar month 3, day 7",
      term: "Clear and Bright",
      yi: ["a", "b", "c", "d", "e", "f"],
      ji: [],
      date: "2025-04-04",
    });
    await act(async () => finish("Tidewell-April 4.png"));
    expect(button().disabled).toBe(false);
    expect(lines()).toEqual([["status", "Saved as an image: Tidewell-April 4.png"]]);
  });

  it.each<[string, () => Promise<string | null>, string[][]]>([
    ["a cancelled dialog shows nothing", () => Promise.resolve(null), []],
    ["a failed save says so", () => Promise.reject("failed to open /ro/x.png: Read-only file system"), [["alert", "The image could not be saved."]]],
  ])("%s", async (_, answer, expected) => {
    shareDayImage.mockImplementation(answer);
    await act(async () => button().click());
    expect(lines()).toEqual(expected);
  });

  it("keeps an outcome with its day: another day starts idle, and a save finishing late shows on no day", async () => {
    const showDay = (day: number) =>
      act(() =>
        root.render(<ShareDayLink language="en" record={record} date={{ year: 2025, month: 4, day }} prefs={DEFAULT_DISPLAY_PREFS} />),
      );
    shareDayImage.mockResolvedValueOnce("a.png");
    await act(async () => button().click());
    showDay(5);
    expect(lines()).toEqual([]);
    showDay(4);
    expect(lines()).toEqual([]);

    let finish!: (name: string | null) => void;
    shareDayImage.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    act(() => button().click());
    showDay(5);
    expect(button().disabled).toBe(false);
    await act(async () => finish("late.png"));
    expect(lines()).toEqual([]);
    showDay(4);
    expect([button().disabled, lines()]).toEqual([false, []]);
  });
});
