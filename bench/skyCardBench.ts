/**
 * Time to draw the day page's sky card together with its two sheets open: the
 * moon forecast of 14 days and the sun times of ten cities (the sun city and
 * nine added). Drawn with React into a jsdom document, so the figure holds the
 * astronomy, the texts and React's own work; nothing is asserted.
 * Run from the repository root:  npx vite-node bench/skyCardBench.ts
 */
import { JSDOM } from "jsdom";
import { printBench } from "./benchLine";

const dom = new JSDOM("<!doctype html><html><body><main class=\"content\"></main></body></html>", {
  url: "https://localhost/",
});
Object.assign(globalThis, {
  window: dom.window,
  document: dom.window.document,
  localStorage: dom.window.localStorage,
  HTMLElement: dom.window.HTMLElement,
  Node: dom.window.Node,
  IS_REACT_ACT_ENVIRONMENT: true,
});
Object.defineProperty(globalThis, "navigator", { value: dom.window.navigator, configurable: true });

// The stores read storage as they load, so they come after the document.
const [{ act, createElement, Fragment }, { createRoot }, { updateSettings }, { SkyCard }, { MoonForecastSheet }, { SunTimesSheet }] =
  await Promise.all([
    import("react"),
    import("react-dom/client"),
    import("../web/settings/settingsStore"),
    import("../web/screens/sky/SkyCard"),
    import("../web/screens/sky/MoonForecastSheet"),
    import("../web/screens/sky/SunTimesSheet"),
  ]);
const { addDays } = await import("../web/calendar-core/dayKey");

updateSettings({
  language: "zh-Hant",
  region: "taiwan",
  sunCity: null,
  savedCities: ["tokyo", "seoul", "hongkong", "singapore", "london", "paris", "newyork", "losangeles", "berlin"],
});

const container = document.createElement("div");
document.body.append(container);
const root = createRoot(container);
const draw = (day: Parameters<typeof SkyCard>[0]["date"]) =>
  act(() =>
    root.render(
      createElement(
        Fragment,
        null,
        createElement(SkyCard, { date: day }),
        createElement(MoonForecastSheet, { date: day, onClose: () => {} }),
        createElement(SunTimesSheet, { date: day, onClose: () => {} }),
      ),
    ),
  );

const DAYS = 60;
draw("2025-01-01"); // warm-up: formatters, JIT
const times: number[] = [];
for (let i = 0; i < DAYS; i++) {
  const start = performance.now();
  draw(addDays(i + 1, "2025-01-01"));
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)]!;
printBench("sky card + 14-day forecast + ten cities, one draw", {
  median_ms: Number(median.toFixed(2)),
  min_ms: Number(times[0]!.toFixed(2)),
  max_ms: Number(times.at(-1)!.toFixed(2)),
  days: DAYS,
  rows: document.querySelectorAll(".sky-city").length,
});
act(() => root.unmount());
