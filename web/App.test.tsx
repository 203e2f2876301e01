import { act, useState } from "react";
import { createRoot } from "react-dom/client";
import type { CalendarScreenProps } from "./screens/CalendarScreen";
import type { DayFinderScreenProps } from "./screens/DayFinderScreen";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;
// Each case loads the whole shell afresh, which takes a while on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

// Stand-ins for the screens, so the shell's hand-over between them can be seen.
const seen = vi.hoisted(() => ({
  calendarFocus: [] as unknown[],
  calendarMounts: 0,
  openDay: null as null | ((date: string) => void),
  calendarThrows: false,
  dutyChange: () => {},
}));

vi.mock("./screens/CalendarScreen", () => ({
  CalendarScreen({ focus }: CalendarScreenProps) {
    if (seen.calendarThrows) throw new Error("broken record");
    useState(() => seen.calendarMounts++);
    seen.calendarFocus.push(focus);
    return <section className="cal" />;
  },
}));
vi.mock("./screens/DayFinderScreen", () => ({
  DayFinderScreen({ onOpenDay }: DayFinderScreenProps) {
    seen.openDay = onOpenDay as (date: string) => void;
    return <section className="page pick" />;
  },
}));

// The background duties have their own tests; here they would only open data
// packs. The stand-in keeps a state of its own, as the duties do.
vi.mock("./screens/backgroundDuties", () => ({
  useBackgroundDuties: () => {
    const [, set] = useState(0);
    seen.dutyChange = () => set((n) => n + 1);
  },
}));
vi.mock("./screens/ScheduleScreen", () => ({
  ScheduleScreen: () => <section className="page" />,
}));

async function mountShell(systemTag = "en-US") {
  vi.spyOn(navigator, "language", "get").mockReturnValue(systemTag);
  localStorage.clear();
  vi.resetModules();
  const { App } = await import("./App");
  const settings = await import("./settings/settingsStore");
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  await act(async () => root.render(<App />));
  const tabs = () => [...container.querySelectorAll<HTMLButtonElement>("nav.tabbar > button")];
  return {
    container,
    settings,
    tabs,
    labels: () => tabs().map((tab) => tab.querySelector(".tab-label")?.textContent),
    current: () => tabs().filter((tab) => tab.getAttribute("aria-current") === "page").map((tab) => tab.className),
    press: (index: number) => act(() => tabs()[index]!.click()),
    unmount: () => act(() => root.unmount()),
  };
}

// The first import transforms the whole shell, which can take long on a busy
// machine; doing it once here keeps that out of each test's own time.
beforeAll(async () => {
  await import("./App");
}, 60_000);

beforeEach(() => {
  seen.calendarFocus = [];
  seen.calendarMounts = 0;
  seen.openDay = null;
  seen.calendarThrows = false;
});
afterEach(() => {
  vi.restoreAllMocks();
  document.body.replaceChildren();
});

describe("the application shell", () => {
  it("starts on the calendar with the four tabs in order, only the current one marked", async () => {
    const shell = await mountShell();
    expect(shell.container.querySelector(".app > main.content + nav.tabbar")).not.toBeNull();
    expect(shell.container.querySelector("nav")?.getAttribute("aria-label")).toBe("tabs");
    expect(shell.labels()).toEqual(["Calendar", "Pick a Day", "Events", "More"]);
    expect(shell.tabs().map((tab) => tab.querySelector(".tab-icon")?.textContent)).toEqual(["▦", "✓", "☰", "⋯"]);
    expect(shell.tabs().every((tab) => tab.querySelector(".tab-icon")?.getAttribute("aria-hidden") === "true")).toBe(true);
    expect(shell.current()).toEqual(["tab on"]);
    expect(shell.container.querySelector(".content > .cal")).not.toBeNull();

    await shell.press(2);
    expect(shell.tabs().map((tab) => tab.className)).toEqual(["tab", "tab", "tab on", "tab"]);
    expect(shell.container.querySelector(".content > .cal")).toBeNull();
    await shell.unmount();
  });

  it("draws no screen again when only the background duties' own state changes", async () => {
    const shell = await mountShell();
    const drawn = seen.calendarFocus.length;
    await act(async () => seen.dutyChange());
    await act(async () => seen.dutyChange());
    expect(seen.calendarFocus).toHaveLength(drawn);
    await shell.unmount();
  });

  it("keeps a screen that throws inside its tab, with a message and a retry, while the other tabs work", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    seen.calendarThrows = true;
    const shell = await mountShell();
    const alert = () => shell.container.querySelector(".content > [role=alert]");
    expect(alert()?.textContent).toBe("This screen could not be shown.Try again");
    expect(logged.mock.calls.some((call) => String(call[1]).includes("broken record"))).toBe(true);
    expect(shell.labels()).toEqual(["Calendar", "Pick a Day", "Events", "More"]);

    await shell.press(1);
    expect(alert()).toBeNull();
    expect(shell.container.querySelector(".content > .pick")).not.toBeNull();

    await shell.press(0);
    expect(alert()).not.toBeNull();
    seen.calendarThrows = false;
    await act(() => alert()!.querySelector("button")!.click());
    expect(alert()).toBeNull();
    expect(shell.container.querySelector(".content > .cal")).not.toBeNull();
    await shell.unmount();
  });

  it("opens a day from the day finder as a new request each time, which outlives tab switches", async () => {
    const shell = await mountShell();
    expect(seen.calendarFocus.at(-1)).toBeNull();

    await shell.press(1);
    await act(() => seen.openDay!("2031-05-04"));
    expect(shell.current()).toEqual(["tab on"]);
    expect(shell.tabs()[0]!.className).toBe("tab on");
    expect(seen.calendarFocus.at(-1)).toEqual({ date: "2031-05-04", counter: 1 });

    // The same day again is a second request; the calendar starts afresh on each return.
    await shell.press(1);
    await act(() => seen.openDay!("2031-05-04"));
    expect(seen.calendarFocus.at(-1)).toEqual({ date: "2031-05-04", counter: 2 });
    await shell.press(3);
    await shell.press(0);
    expect(seen.calendarFocus.at(-1)).toEqual({ date: "2031-05-04", counter: 2 });
    expect(seen.calendarMounts).toBe(4);

    // Pressing the current tab changes nothing: the screen keeps its state.
    await shell.press(0);
    expect(seen.calendarMounts).toBe(4);
    await shell.unmount();
  });

  it("keeps the root attributes and tab labels in step with the settings", async () => {
    const shell = await mountShell("zh-TW");
    const root = document.documentElement;
    const attributes = () =>
      Object.fromEntries(
        ["lang", "data-region", "data-appearance", "data-theme", "data-text-size"].map((name) => [
          name,
          root.getAttribute(name),
        ]),
      );
    expect(attributes()).toEqual({
      lang: "zh-Hant",
      "data-region": "cn",
      "data-appearance": null,
      "data-theme": null,
      "data-text-size": "standard",
    });

    await shell.press(2);
    await act(() =>
      shell.settings.updateSettings({
        language: "ja",
        followSystemLanguage: false,
        region: "overseas",
        appearance: "dark",
        theme: "almanac",
        textSize: "extraLarge",
      }),
    );
    expect(attributes()).toEqual({
      lang: "ja",
      "data-region": "intl",
      "data-appearance": "dark",
      "data-theme": "almanac",
      "data-text-size": "extraLarge",
    });
    expect(shell.labels()[0]).toBe("カレンダー");
    expect(shell.current()).toEqual(["tab on"]);
    expect(shell.tabs()[2]!.className).toBe("tab on");

    await act(() => shell.settings.updateSettings({ appearance: "system", theme: "system" }));
    expect(attributes()).toMatchObject({ "data-appearance": null, "data-theme": null });
    await shell.unmount();
  });
});
