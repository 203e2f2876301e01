import type { DayKey } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";
import { builtInHolidays } from "./builtInHolidays";
import { type HolidayAlert, HOLIDAY_ALERT_CAP, type HolidayAlertOptions, planHolidayAlerts } from "./holidayAlerts";
import { holidayAlertText } from "./holidayAlertText";
import { buildHolidayIndex } from "./holidayIndex";
import { REGIONAL_FESTIVALS } from "./regionalFestivals";

const index = buildHolidayIndex(builtInHolidays);
const plan = (start: DayKey, primary: string | undefined, extras: string[] = [], options: HolidayAlertOptions = {}) =>
  planHolidayAlerts(true, start, primary, extras, index, options);
const rows = (alerts: HolidayAlert[]) => alerts.map((a) => `${a.fireDate} ${a.id}`);
const alertById = (alerts: HolidayAlert[], id: string) => {
  const alert = alerts.find((a) => a.id === id);
  if (!alert) throw new Error(`no alert ${id}`);
  return alert;
};

describe("planHolidayAlerts", () => {
  it("plans nothing when alerts are off or there is no room", () => {
    expect(planHolidayAlerts(false, "2026-02-01", "CN", [], index)).toEqual([]);
    expect(plan("2026-02-01", "CN", [], { capacity: 0 })).toEqual([]);
    expect(plan("2026-02-01", "CN", [], { capacity: -1 })).toEqual([]);
  });

  it("announces make-up days on the eve and only the first day of a run (CN from 2026-02-01)", () => {
    expect(rows(plan("2026-02-01", "CN"))).toEqual([
      "2026-02-13 holiday-work-CN-2026-02-14",
      "2026-02-15 holiday-off-CN-spring_festival-2026-02-15",
      "2026-02-27 holiday-work-CN-2026-02-28",
      "2026-03-20 holiday-ethnic-eidAlFitr-2026-03-20",
      "2026-04-04 holiday-off-CN-qingming-2026-04-04",
      "2026-04-13 holiday-ethnic-daiWaterSplashing-2026-04-13",
      "2026-05-01 holiday-off-CN-labour_day-2026-05-01",
    ]);
  });

  it("announces a make-up day on the start day itself that day", () => {
    const [first] = plan("2026-02-14", "CN");
    expect(first).toMatchObject({ kind: "work", fireDate: "2026-02-14", targetDate: "2026-02-14" });
    expect(holidayAlertText("en", first!, "CN").title).toBe("Make-up workday today");
  });

  it("says nothing of a run already under way on the start day", () => {
    expect(rows(plan("2026-02-17", "CN")).some((row) => row.includes("spring_festival"))).toBe(false);
  });

  it("plans the primary region and the extra ones once each, ignoring unknown codes", () => {
    const once = plan("2026-01-01", "CN", ["CN", "JP", "XX", "JP"], { capacity: 100 });
    expect(once).toEqual(plan("2026-01-01", "CN", ["JP"], { capacity: 100 }));
    expect(new Set(once.flatMap((a) => (a.kind === "ethnic" ? [] : [a.mark.region])))).toEqual(new Set(["CN", "JP"]));
  });

  it("gives the same day's holiday in two regions two alerts", () => {
    expect(rows(plan("2026-01-01", "CN", ["JP"], { capacity: 2 }))).toEqual([
      "2026-01-01 holiday-off-CN-new_year-2026-01-01",
      "2026-01-01 holiday-off-JP-new_years_day-2026-01-01",
    ]);
  });

  it("adds festivals only when they are shown", () => {
    const ids = (show: boolean) => plan("2026-04-01", "CN", [], { showEthnicFestivals: show }).map((a) => a.id);
    expect(ids(true)).toContain("holiday-ethnic-daiWaterSplashing-2026-04-13");
    expect(ids(false).filter((id) => id.startsWith("holiday-ethnic-"))).toEqual([]);
  });

  it("passes a lunar date when one is supplied", () => {
    const lunarDayOf = (day: DayKey) => (day === "2026-02-18" ? { month: 1, day: 1, isLeap: false } : undefined);
    expect(plan("2026-02-18", "US", [], { lunarDayOf }).map((a) => a.id)).toContain(
      "holiday-ethnic-tibetanNewYear-2026-02-18",
    );
  });

  it("keeps the earliest alerts by fire date, ties by id, up to the capacity", () => {
    const all = plan("2026-12-20", "US", ["GB", "DE", "FR"], { capacity: 100 });
    expect(all.length).toBeGreaterThan(HOLIDAY_ALERT_CAP);
    expect(plan("2026-12-20", "US", ["GB", "DE", "FR"])).toEqual(all.slice(0, HOLIDAY_ALERT_CAP));
    // Four New Year's Days share a fire date: the US one, primary though it is, sorts last.
    expect(rows(plan("2026-12-20", "US", ["GB", "DE", "FR"], { capacity: 10 })).slice(6)).toEqual([
      "2026-12-28 holiday-off-GB-substitute_holiday-2026-12-28",
      "2027-01-01 holiday-off-DE-new_years_day-2027-01-01",
      "2027-01-01 holiday-off-FR-new_years_day-2027-01-01",
      "2027-01-01 holiday-off-GB-new_years_day-2027-01-01",
    ]);
  });

  it("looks 90 days ahead and no further", () => {
    expect(plan("2026-01-30", "CN").at(-1)?.targetDate).toBe("2026-04-13");
    expect(plan("2026-01-31", "CN").at(-1)?.targetDate).toBe("2026-05-01");
  });
});

describe("holidayAlertText", () => {
  const newYear = plan("2026-01-01", "CN", ["JP"], { capacity: 2 });
  const cnNewYear = newYear[0]!;
  const jpNewYear = newYear[1]!;
  const eve = alertById(plan("2026-02-01", "CN"), "holiday-work-CN-2026-02-14");
  const naadam: HolidayAlert = {
    kind: "ethnic", festival: REGIONAL_FESTIVALS.naadam, fireDate: "2026-07-11", targetDate: "2026-07-11",
    id: "holiday-ethnic-naadam-2026-07-11",
  };

  it.each<[UiLanguage, string, string, HolidayAlert]>([
    ["zh-Hans", "法定假日 · 元旦", "元旦假期第 1 天（共 3 天）", cnNewYear],
    ["zh-Hans", "日本 · 法定假日 · 元旦", "法定假日：元旦", jpNewYear],
    ["zh-HK", "日本 · 法定假日 · 元旦", "法定假日：元旦", jpNewYear],
    ["en", "Japan · Public holiday · New Year's Day", "Public holiday: New Year's Day", jpNewYear],
    ["ja", "日本 · 祝日 · 元日", "祝日：元日", jpNewYear],
    ["ko", "공휴일 · 신정", "신정 연휴 1일째(총 3일)", cnNewYear],
    ["zh-Hant", "明日補班提醒", "補班（週六上班）· 春節調休", eve],
    ["zh-Hans", "明日调休上班提醒", "补班（周六上班）· 春节调休", eve],
    ["ja", "明日は振替出勤日", "振替出勤日（土曜日）・春節の振替", eve],
    ["ko", "내일은 대체 근무일", "대체 근무일(토요일) · 춘절 대체", eve],
    ["en", "Make-up workday tomorrow", "Make-up workday (Saturday) for Spring Festival", eve],
    ["en", "Mongolian · Naadam Festival", "Today is Naadam Festival (Mongolian)", naadam],
    ["zh-HK", "蒙古族 · 那達慕", "今日是蒙古族傳統節慶：那達慕", naadam],
    ["zh-Hans", "蒙古族 · 那达慕", "今日是蒙古族传统节庆：那达慕", naadam],
    ["ja", "モンゴル族・ナーダム", "今日はモンゴル族の伝統行事「ナーダム」です", naadam],
    ["ko", "몽골족 · 나담 축제", "오늘은 몽골족 전통 명절 나담 축제입니다", naadam],
  ])("in %s: %s", (language, title, body, alert) => {
    expect(holidayAlertText(language, alert, "CN")).toEqual({ title, body });
  });

  it("names the region of a holiday when there is no primary region", () => {
    expect(holidayAlertText("en", cnNewYear, undefined).title).toBe("Mainland China · Public holiday · New Year's Day");
  });
});
