// @vitest-environment node
import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { ASTRO_ALERT_KINDS } from "./astroAlertSettings";
import { supportedLanguages } from "../words/languages";
import { APP_ICONS, APPEARANCES, FIRST_WEEKDAYS, regionKeys, TEXT_SIZES, THEMES } from "../words/valueLists";
import { desktopStrings, stringCatalog } from "../words/catalog/index";

const keys = new Set([...Object.keys(stringCatalog), ...Object.keys(desktopStrings)]);
const areas = [...new Set([...keys].map((key) => key.slice(0, key.indexOf("."))))];
const AREA = `(?:${areas.join("|")})`;

const WEB = fileURLToPath(new URL("../", import.meta.url));
const CATALOG = fileURLToPath(new URL("../words/catalog/", import.meta.url));

// Source files that look texts up; tests are left out, since they name missing keys on purpose.
function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((item) => {
    const path = dir + item.name;
    if (item.isDirectory()) return path + "/" === CATALOG || item.name === "node_modules" ? [] : sourceFiles(path + "/");
    return /\.tsx?$/.test(item.name) && !/\.test\.tsx?$/.test(item.name) ? [path] : [];
  });
}

const sources = sourceFiles(WEB).map((path) => ({ path, text: readFileSync(path, "utf8") }));
const matches = (pattern: RegExp) =>
  sources.flatMap(({ path, text }) => [...text.matchAll(pattern)].map((m) => ({ path, found: m[1]! })));

describe("catalog keys named in code", () => {
  it("exist, whether written out or built from a value", () => {
    const literal = matches(new RegExp(`["'\`](${AREA}\\.[\\w.]+)["'\`]`, "g"));
    expect(literal.filter(({ found }) => !keys.has(found))).toEqual([]);
    // `Area.family.${value}`: the family must hold at least one key.
    const families = matches(new RegExp(`\`(${AREA}\\.[\\w.]*\\.)\\$\\{`, "g"));
    expect(families.filter(({ found }) => ![...keys].some((key) => key.startsWith(found)))).toEqual([]);
  });

  it.each<[string, readonly (string | number)[]]>([
    ["SettingsStrings.languageName.", supportedLanguages.map((language) => language.replace("-", ""))],
    ["SettingsStrings.regionName.", regionKeys],
    ["SettingsStrings.textSizeName.", TEXT_SIZES],
    // "system" is labelled with the shared "follow system" text.
    ["SettingsStrings.appearanceModeName.", APPEARANCES.filter((value) => value !== "system")],
    ["SettingsStrings.firstWeekdayName.", FIRST_WEEKDAYS.filter((value) => value !== "system")],
    ["GalleryStrings.themeName.", THEMES],
    ["GalleryStrings.iconName.", APP_ICONS],
    ["AstroAlertStrings.kindName.", ASTRO_ALERT_KINDS],
    ["HolidayStrings.weekday.", [0, 1, 2, 3, 4, 5, 6]],
  ])("have a text for every value of the %s family", (prefix, values) => {
    expect(values.map((value) => prefix + value).filter((key) => !keys.has(key))).toEqual([]);
  });
});
