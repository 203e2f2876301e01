import type { AlmanacDay } from "../../calendar-core/almanacDay";
import type { UiLanguage } from "../../words/languages";
import { activityNamesLabel, fullDateLabel } from "./finderLabels";
import { scanDays } from "./finderScan";

describe("finder labels", () => {
  const cases: [UiLanguage, string, string][] = [
    ["zh-Hant", "2025年3月1日 週六", "結婚、出行"],
    ["zh-HK", "2025年3月1日 週六", "結婚、出行"],
    ["zh-Hans", "2025年3月1日 周六", "结婚、出行"],
    ["ja", "2025年3月1日（土）", "結婚、旅行"],
    ["ko", "2025년 3월 1일 (토)", "결혼, 여행"],
    ["en", "Sat, Mar 1, 2025", "Wedding, Travel"],
  ];
  it.each(["America/New_York", "Asia/Tokyo"])("dates and names the same way in %s", (zone) => {
    vi.stubEnv("TZ", zone);
    for (const [language, date] of cases) expect(fullDateLabel(language, "2025-03-01")).toBe(date);
    expect(fullDateLabel("en", "1901-01-01")).toBe("Tue, Jan 1, 1901");
    vi.unstubAllEnvs();
  });

  it("names the chosen activities in display order", () => {
    for (const [language, , names] of cases) {
      expect(activityNamesLabel(language, new Set(["travel", "wedding"]))).toBe(names);
    }
  });
});

describe("a scan", () => {
  const day = (tier: string) => ({ yi: [], ji: [], tier, grade: { text: tier }, astronomical: [{ text: "" }, { text: "正月初一" }] }) as unknown as AlmanacDay;
  const days = ["2025-03-01", "2025-03-02", "2025-03-03"] as const;

  it("reads day by day, reports progress every fifteenth day and keeps the lunar line and rating", async () => {
    const progress: number[] = [];
    const outcome = await scanDays(days, async () => day("good"), () => true, (done) => progress.push(done));
    expect(progress).toEqual([0]);
    expect(outcome).toMatchObject({ kind: "done", days: [{ date: "2025-03-01", lunar: "正月初一", rating: "good" }, {}, {}], unreadable: 0 });
  });

  it("stops at the next day once overtaken", async () => {
    let current = true;
    let loads = 0;
    const overtaken = await scanDays(days, async () => ((loads += 1), (current = false), day("x")), () => current, () => {});
    expect([overtaken.kind, loads]).toEqual(["overtaken", 1]);
  });

  it("leaves out a day that fails to load, goes on, and counts it", async () => {
    const failing = await scanDays(days, async (_y, _m, d) => (d === 2 ? Promise.reject(new Error("offline")) : day("x")), () => true, () => {});
    expect(failing).toMatchObject({ kind: "done", days: [{ date: "2025-03-01" }, { date: "2025-03-03" }], unreadable: 1 });
    const missing = await scanDays(days, async (_y, _m, d) => (d === 2 ? null : day("x")), () => true, () => {});
    expect(missing).toMatchObject({ kind: "done", unreadable: 0 });
  });
});
