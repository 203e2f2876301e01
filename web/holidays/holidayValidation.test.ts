import { acceptHolidayDataset, holidayDatasetProblems } from "./holidayValidation";

/** A small sound dataset: a CN new-year break with its make-up day, and one HK day. */
function sound(): any {
  const source = { title: { en: "Notice" }, url: "https://example.gov/", published_on: null, checked_at: "2026-01-01" };
  return {
    schema: 1,
    version: 4,
    generated_at: "2026-12-03T00:00:00Z",
    coverage: { from: 2026 },
    regions: {
      CN: {
        years: {
          "2026": {
            rev: 1,
            source,
            items: [
              { k: "off", from: "2026-01-01", to: "2026-01-03", key: "new_year", name: { en: "New Year" } },
              { k: "work", from: "2026-01-04", to: "2026-01-04", key: "new_year_work", name: { en: "Work" }, for: "new_year" },
            ],
          },
        },
      },
      HK: { years: { "2026": { rev: 1, source, items: [{ k: "off", from: "2026-07-01", to: "2026-07-01", key: "hksar_day", name: { en: "HKSAR" } }] } } },
    },
  };
}

const cn = (d: any) => d.regions.CN.years["2026"].items;
const hk = (d: any) => d.regions.HK.years["2026"].items;
const off = (from: string, to: string, more: object = {}) => ({ k: "off", from, to, key: "extra", name: { en: "Extra" }, ...more });

describe("holidayDatasetProblems", () => {
  it.each<[string, (d: any) => void, string[]]>([
    ["a sound dataset", () => {}, []],
    ["a region without years", (d) => (d.regions.MO = {}), []],
    ["a year key that is not an integer, not walked further", (d) => (d.regions.CN.years["2026a"] = { items: [] }), ["CN 年份 2026a"]],
    ["an empty item list", (d) => (cn(d).length = 0), ["CN 2026 0 条"]],
    ["a missing item list", (d) => delete d.regions.CN.years["2026"].items, ["CN 2026 0 条"]],
    ["a date of the wrong shape, nothing more tested", (d) => Object.assign(cn(d)[0], { from: "2026-1-01", key: "BAD" }), ["CN 2026 #0 日期"]],
    ["a day past its month's end", (d) => (cn(d)[0].to = "2026-02-30"), ["CN 2026 #0 日期"]],
    ["bounds in the wrong order", (d) => (hk(d)[0].from = "2026-07-02"), ["HK 2026 #0 先后"]],
    ["an item of 16 days", (d) => (hk(d)[0].to = "2026-07-16"), ["HK 2026 #0 超过 15 天"]],
    ["an item of 401 days inside the window", (d) => Object.assign(hk(d)[0], { from: "2025-12-01", to: "2027-01-05" }), ["HK 2026 #0 超过 15 天"]],
    ["an item reaching into next January is inside the window", (d) => Object.assign(hk(d)[0], { from: "2026-12-31", to: "2027-01-14" }), []],
    ["an item ending after January of the next year", (d) => Object.assign(hk(d)[0], { from: "2027-01-20", to: "2027-02-01" }), ["HK 2026 #0 越出年度窗口"]],
    ["an item starting before December of the year before", (d) => Object.assign(hk(d)[0], { from: "2025-11-30", to: "2025-11-30" }), ["HK 2026 #0 越出年度窗口"]],
    ["an empty key", (d) => (hk(d)[0].key = ""), ["HK 2026 #0 键"]],
    ["a key with capitals", (d) => (hk(d)[0].key = "Hksar"), ["HK 2026 #0 键"]],
    ["a key of 33 characters", (d) => (hk(d)[0].key = "a".repeat(33)), ["HK 2026 #0 键"]],
    ["a missing key", (d) => delete hk(d)[0].key, ["HK 2026 #0 键"]],
    ["names that are all blank", (d) => (hk(d)[0].name = { en: "  ", ja: "" }), ["HK 2026 #0 无名称"]],
    ["a missing name", (d) => delete hk(d)[0].name, ["HK 2026 #0 无名称"]],
    [
      "several item problems, each reported, in order",
      (d) => Object.assign(hk(d)[0], { from: "2027-01-20", to: "2027-02-10", key: "X", name: {} }),
      ["HK 2026 #0 超过 15 天", "HK 2026 #0 越出年度窗口", "HK 2026 #0 键", "HK 2026 #0 无名称"],
    ],
    ["two off items sharing two days", (d) => cn(d).push(off("2026-01-02", "2026-01-03")), ["CN 2026 #2 区间重叠 2026-01-02", "CN 2026 #2 区间重叠 2026-01-03"]],
    [
      "the same day off in two years of a region",
      (d) => {
        hk(d).push(off("2026-12-31", "2026-12-31"));
        d.regions.HK.years["2027"] = { items: [off("2026-12-31", "2026-12-31")] };
      },
      [],
    ],
    ["a make-up day of two days", (d) => Object.assign(cn(d)[1], { from: "2026-01-10", to: "2026-01-11" }), ["CN 2026 #1 补班多于一天"]],
    ["a make-up day on a Wednesday", (d) => Object.assign(cn(d)[1], { from: "2026-01-07", to: "2026-01-07" }), ["CN 2026 #1 补班不在周末"]],
    ["a make-up day outside CN and TW", (d) => hk(d).push({ ...off("2026-07-04", "2026-07-04"), k: "work" }), ["HK 2026 #1 HK 没有补班"]],
    ["a code outside the fifteen is validated too", (d) => (d.regions.XX = { years: { "2026": { items: [{ ...off("2026-07-05", "2026-07-05"), k: "work" }] } } }), ["XX 2026 #0 XX 没有补班"]],
    ["a make-up day that is also a day off", (d) => Object.assign(cn(d)[1], { from: "2026-01-03", to: "2026-01-03" }), ["CN 2026 2026-01-03 既休又班"]],
    ["an unknown kind", (d) => (hk(d)[0].k = "holiday"), ["HK 2026 #0 类型 holiday"]],
    [
      "regions in their order, years ascending",
      (d) => {
        d.regions.HK.years["2025"] = { items: [] };
        cn(d)[0].key = "";
      },
      ["CN 2026 #0 键", "HK 2025 0 条"],
    ],
  ])("%s", (_, mutate, problems) => {
    const dataset = sound();
    mutate(dataset);
    expect(holidayDatasetProblems(dataset)).toEqual(problems);
  });

  it.each<[string, (d: any) => void]>([
    ["a null region", (d) => (d.regions.HK = null)],
    ["a null year", (d) => (d.regions.HK.years["2026"] = null)],
    ["a null item", (d) => (hk(d)[0] = null)],
    ["items that are not a list", (d) => (d.regions.HK.years["2026"].items = { 0: hk(d)[0] })],
    ["a name value that is a number", (d) => (hk(d)[0].name = { en: "HKSAR", ja: 5 })],
  ])("cannot walk %s: throws, and the dataset is rejected", (_, mutate) => {
    const dataset = sound();
    mutate(dataset);
    expect(() => holidayDatasetProblems(dataset)).toThrow();
    expect(acceptHolidayDataset(dataset)).toBeNull();
  });
});

describe("acceptHolidayDataset", () => {
  it("returns a sound dataset itself", () => {
    const dataset = sound();
    expect(acceptHolidayDataset(dataset)).toBe(dataset);
  });

  it.each<[string, (d: any) => any]>([
    ["null", () => null],
    ["text", () => "{}"],
    ["schema as text", (d) => ({ ...d, schema: "1" })],
    ["schema 2", (d) => ({ ...d, schema: 2 })],
    ["version as text", (d) => ({ ...d, version: "4" })],
    ["no regions", (d) => ({ ...d, regions: undefined })],
    ["no coverage", (d) => ({ ...d, coverage: undefined })],
    ["a dataset with a problem", (d) => ((hk(d)[0].key = ""), d)],
  ])("rejects %s", (_, make) => {
    expect(acceptHolidayDataset(make(sound()))).toBeNull();
  });
});
