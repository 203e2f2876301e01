import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { getSettings, updateSettings } from "../../settings/settingsStore";
import { SunTimesSheet } from "./SunTimesSheet";

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let container: HTMLElement;
beforeEach(() => {
  updateSettings({ language: "en", region: "taiwan", sunCity: null, savedCities: [] });
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

function open() {
  act(() => root.render(<SunTimesSheet date="2024-06-21" onClose={() => {}} />));
}
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((element) => element.textContent);
const button = (text: string) => [...document.querySelectorAll("button")].find((b) => b.textContent === text)!;

describe("SunTimesSheet", () => {
  it("lists the first nine added cities but offers a removal chip for each, and no add button", () => {
    const added = ["tokyo", "osaka", "seoul", "busan", "newyork", "losangeles", "toronto", "vancouver", "london", "berlin"];
    updateSettings({ savedCities: ["taipei", ...added, "nowhere"] });
    open();
    // The current city (Taipei) is neither a row of its own nor a chip; an unknown key is dropped.
    expect(texts(".sky-city b")).toEqual(["Taipei", "Tokyo", "Osaka", "Seoul", "Busan", "New York", "Los Angeles", "Toronto", "Vancouver", "London"]);
    expect(texts(".chips button")).toHaveLength(10);
    expect(texts(".footnote")).toContain("You can add up to 9 cities — that is the limit");
    expect(texts("button")).not.toContain("＋ Add city");
  });

  it("removes every occurrence of a city by its chip, and the add button returns", () => {
    updateSettings({ savedCities: ["tokyo", "osaka", "tokyo", "seoul", "busan", "newyork", "losangeles", "toronto", "vancouver"] });
    open();
    expect(texts("button")).not.toContain("＋ Add city");
    act(() => button("Tokyo ✕").click());
    expect(getSettings().savedCities).toEqual(["osaka", "seoul", "busan", "newyork", "losangeles", "toronto", "vancouver"]);
    expect(texts("button")).toContain("＋ Add city");
  });

  it("opens a picker that disables the shown cities and appends the one picked", () => {
    updateSettings({ savedCities: ["tokyo"] });
    open();
    act(() => button("＋ Add city").click());
    const rows = [...document.querySelectorAll<HTMLButtonElement>(".search-row")];
    expect(rows.filter((row) => row.disabled).map((row) => row.textContent)).toEqual(["TaipeiAdded", "TokyoAdded"]);
    act(() => rows.find((row) => row.textContent === "Paris")!.click());
    expect(getSettings().savedCities).toEqual(["tokyo", "paris"]);
    expect(document.querySelector(".search-list")).toBeNull();
  });

  it("says so when no city is added", () => {
    open();
    expect(texts(".footnote")).toContain("No cities added yet");
    expect(document.querySelector(".chips")).toBeNull();
  });
});
