import type { Theme } from "../words/valueLists";
import { pageAttributes, writePageAttributes, type PageSettings } from "./pageAttributes";

const base: PageSettings = {
  language: "zh-HK",
  region: "hongKong",
  appearance: "system",
  theme: "system",
  textSize: "standard",
};

describe("pageAttributes", () => {
  it.each([
    ["every region but overseas is red", { region: "korea" }, { "data-region": "cn" }],
    ["overseas is the international accent", { region: "overseas" }, { "data-region": "intl" }],
    ["system appearance removes the attribute", { appearance: "system" }, { "data-appearance": null }],
    ["a chosen appearance is written", { appearance: "light" }, { "data-appearance": "light" }],
    ["a theme is written", { theme: "nightflight" }, { "data-theme": "nightflight" }],
    ["the system theme removes the attribute", { theme: "system" }, { "data-theme": null }],
    ["an unknown theme counts as system", { theme: "sepia" as Theme }, { "data-theme": null }],
    ["an unknown text size is written as stored", { textSize: "huge" }, { "data-text-size": "huge" }],
    ["the language is the UI language", { language: "zh-Hans" }, { lang: "zh-Hans" }],
  ])("%s", (_name, patch, expected) => {
    expect(pageAttributes({ ...base, ...patch } as PageSettings)).toMatchObject(expected);
  });

  it("writes set values and removes null ones, leaving other attributes alone", () => {
    const root = document.createElement("html");
    root.setAttribute("data-theme", "inkwash");
    root.setAttribute("class", "keep");
    writePageAttributes(root, pageAttributes({ ...base, appearance: "dark" }));
    expect(root.getAttribute("data-theme")).toBeNull();
    expect(root.getAttribute("data-appearance")).toBe("dark");
    expect(root.getAttribute("lang")).toBe("zh-HK");
    expect(root.getAttribute("class")).toBe("keep");
  });
});
