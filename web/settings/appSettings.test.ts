import { DEFAULT_DISPLAY_PREFS } from "../calendar-core/displayPrefs";
import { DEFAULT_ASTRO_ALERTS, astroAlertLeadDays } from "./astroAlertSettings";
import { SETTINGS_KEY, defaultSettings, effectiveAppIcon, effectiveTheme, loadSettings } from "./appSettings";

function startWith(systemTag: string, stored: string | null) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(systemTag);
  localStorage.clear();
  if (stored !== null) localStorage.setItem(SETTINGS_KEY, stored);
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("loadSettings", () => {
  it.each([
    // Nothing stored: both follow the system language.
    ["zh-TW", null, "zh-Hant", "taiwan"],
    ["zh-HK", null, "zh-HK", "hongKong"],
    ["zh-MO", null, "zh-HK", "hongKong"],
    ["zh-CN", null, "zh-Hans", "mainland"],
    ["zh-SG", null, "zh-Hans", "mainland"],
    ["ja-JP", null, "ja", "japan"],
    ["ko-KR", null, "ko", "korea"],
    ["fr-FR", null, "en", "overseas"],
    ["en-GB", null, "en", "overseas"],
    ["", null, "en", "overseas"],
    ["ko-KR", "", "ko", "korea"],
    // A stored region wins; the language follows the system until the user picks one.
    ["en-US", '{"followSystemLanguage":true,"language":"ja","region":"korea"}', "en", "korea"],
    ["en-US", '{"language":"ja","region":"korea"}', "en", "korea"],
    ["ja-JP", '{"followSystemLanguage":false,"language":"ko"}', "ko", "japan"],
    // A stored language that is no UI language counts as none.
    ["ja-JP", '{"followSystemLanguage":false,"language":"fr","region":"macau"}', "ja", "macau"],
    ["ja-JP", '{"followSystemLanguage":false,"language":""}', "ja", "japan"],
    // A stored region outside the list counts as none.
    ["zh-TW", '{"region":"atlantis"}', "zh-Hant", "taiwan"],
    // Not a record at all: the defaults.
    ["ko-KR", "not JSON", "ko", "korea"],
    ["ko-KR", "null", "ko", "korea"],
    ['ko-KR', '"macau"', "ko", "korea"],
    ["ko-KR", '["macau"]', "ko", "korea"],
    ["ko-KR", "42", "ko", "korea"],
  ])("on %j with %s stored gives %s and %s", (systemTag, stored, language, region) => {
    startWith(systemTag, stored);
    const settings = loadSettings();
    expect([settings.language, settings.region]).toEqual([language, region]);
  });

  it("gives exactly the defaults for a stored text that is not a record, and writes nothing", () => {
    startWith("zh-HK", "{broken");
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    expect(loadSettings()).toEqual(defaultSettings("zh-HK"));
    expect(defaultSettings("en")).toMatchObject({ region: "overseas", overseasCountry: "US", prefs: DEFAULT_DISPLAY_PREFS, astroAlerts: DEFAULT_ASTRO_ALERTS });
    expect(setItem).not.toHaveBeenCalled();
    expect(localStorage.getItem(SETTINGS_KEY)).toBe("{broken");
  });

  it("gives the defaults when storage cannot be read", () => {
    startWith("ja-JP", null);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(loadSettings()).toEqual(defaultSettings("ja"));
  });

  it("fills a stored prefs record with the defaults of the switches it lacks", () => {
    startWith("en-US", '{"prefs":{"showLunarDay":false}}');
    expect(loadSettings().prefs).toEqual({ ...DEFAULT_DISPLAY_PREFS, showLunarDay: false });
  });

  it("uses the stored values of the right type and falls back for the others", () => {
    const good = {
      followSystemLanguage: false, language: "zh-Hans", region: "singapore", appearance: "dark", firstWeekday: "monday",
      defaultLeadDays: 3, defaultTriggerTime: 1439, theme: "inkwash", textSize: "large", solarTermAlerts: true,
      astroAlerts: { kinds: ["supermoon"], lead: 7 }, appIcon: "nightflight", sunCity: "osaka", savedCities: ["tokyo"],
      showEthnicFestivals: false, extraHolidayRegions: ["JP", "KR"], holidayAlerts: true, overseasCountry: "DE",
      prefs: { weekNumbering: "us", showSolarTermMoment: false, showMonthCommand: false, showLunarDay: false, showSolarTermName: false, showFestivalAbbr: false },
    };
    startWith("en-US", JSON.stringify(good));
    expect(loadSettings()).toEqual(good);

    const bad = {
      followSystemLanguage: "no", region: 3, appearance: "sepia", firstWeekday: 1, defaultLeadDays: 2,
      defaultTriggerTime: 1440, theme: "ocean", textSize: null, solarTermAlerts: 1,
      astroAlerts: { kinds: "supermoon", lead: 1 }, appIcon: "", sunCity: 5, savedCities: "tokyo",
      showEthnicFestivals: "yes", extraHolidayRegions: { JP: true }, holidayAlerts: null, overseasCountry: "MX",
      prefs: { weekNumbering: "gregorian", showSolarTermMoment: "no" },
    };
    startWith("en-US", JSON.stringify(bad));
    expect(loadSettings()).toEqual(defaultSettings("en"));

    for (const astroAlerts of ["on", [], { kinds: ["eclipse"], lead: 1 }, { kinds: [], lead: 2 }, { kinds: [] }]) {
      startWith("en-US", JSON.stringify({ astroAlerts }));
      expect(loadSettings().astroAlerts, JSON.stringify(astroAlerts)).toEqual(DEFAULT_ASTRO_ALERTS);
    }
  });

  it("keeps unknown fields, in stored order, after the known ones", () => {
    startWith("en-US", '{"zeta":1,"region":"macau","__proto__":{"polluted":true},"alpha":{"x":[1]},"prefs":{"future":"y"}}');
    const settings = loadSettings();
    const fields = Object.keys(settings);
    expect(fields.slice(0, 19)).toEqual(Object.keys(defaultSettings("en")));
    expect(fields.slice(19)).toEqual(["zeta", "__proto__", "alpha"]);
    expect(JSON.stringify(settings)).toMatch(/"prefs":\{[^}]*"future":"y"\}.*"zeta":1,"__proto__":\{"polluted":true\},"alpha":\{"x":\[1\]\}\}$/);
    expect(Object.getPrototypeOf(settings)).toBe(Object.prototype);
  });
});

describe("effectiveTheme and effectiveAppIcon", () => {
  it.each([
    ["nightflight", "nightflight"],
    ["ocean", "system"],
    ["", "system"],
    [undefined, "system"],
  ])("effectiveTheme(%j) is %s", (theme, expected) => {
    expect(effectiveTheme(theme)).toBe(expected);
  });

  it.each([
    ["almanac", "almanac"],
    ["", "default"],
    ["system", "default"],
  ])("effectiveAppIcon(%j) is %s", (icon, expected) => {
    expect(effectiveAppIcon(icon)).toBe(expected);
  });
});

describe("astroAlertLeadDays", () => {
  it("counts whole days from the fire date to the event", () => {
    expect(astroAlertLeadDays({ fireDate: "2025-12-29", event: { date: "2026-01-05" } })).toBe(7);
    expect(astroAlertLeadDays({ fireDate: "2025-10-07", event: { date: "2025-10-07" } })).toBe(0);
  });
});
