/** United States: the federal holidays that the Office of Personnel Management lists. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day, sub } = rowsFor({
  new_years_day: westernNames.new_years_day,
  mlk_day: ["Birthday of Martin Luther King, Jr.", "馬丁·路德·金紀念日", "马丁·路德·金纪念日", "キング牧師記念日", "마틴 루터 킹 주니어의 날"],
  presidents_day: ["Washington's Birthday", "總統日", "总统日", "大統領の日", "대통령의 날"],
  memorial_day: ["Memorial Day", "陣亡將士紀念日", "阵亡将士纪念日", "メモリアル・デー", "현충일(메모리얼 데이)"],
  juneteenth: ["Juneteenth National Independence Day", "六月節", "六月节", "ジューンティーンス", "준틴스"],
  substitute_holiday: ["Holiday observed", "補假", "补假", "振替休日", "대체 공휴일"],
  independence_day: ["Independence Day", "獨立紀念日", "独立纪念日", "独立記念日", "독립기념일"],
  labor_day: ["Labor Day", "勞工節", "劳工节", "レイバー・デー", "노동절(레이버 데이)"],
  columbus_day: ["Columbus Day", "哥倫布日", "哥伦布日", "コロンブス・デー", "콜럼버스의 날"],
  veterans_day: ["Veterans Day", "退伍軍人節", "退伍军人节", "退役軍人の日", "재향군인의 날"],
  thanksgiving: ["Thanksgiving Day", "感恩節", "感恩节", "感謝祭", "추수감사절"],
  christmas_day: westernNames.christmas_day,
});

const source: RegionSource = {
  title: (y) => [
    `U.S. Office of Personnel Management: Federal Holidays ${y}`,
    `美國人事管理局：${y}年聯邦假日`,
    `美国人事管理局：${y}年联邦假日`,
    `米国人事管理局「${y}年の連邦祝日」`,
    `미국 인사관리처: ${y}년 연방 공휴일`,
  ],
  url: "https://www.opm.gov/policy-data-oversight/pay-leave/federal-holidays/",
};

export const US: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 2, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-01-19", "mlk_day"),
      day("2026-02-16", "presidents_day"),
      day("2026-05-25", "memorial_day"),
      day("2026-06-19", "juneteenth"),
      sub("2026-07-03", "substitute_holiday", "independence_day"),
      day("2026-07-04", "independence_day"),
      day("2026-09-07", "labor_day"),
      day("2026-10-12", "columbus_day"),
      day("2026-11-11", "veterans_day"),
      day("2026-11-26", "thanksgiving"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 2, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-01-18", "mlk_day"),
      day("2027-02-15", "presidents_day"),
      day("2027-05-31", "memorial_day"),
      sub("2027-06-18", "substitute_holiday", "juneteenth"),
      day("2027-06-19", "juneteenth"),
      day("2027-07-04", "independence_day"),
      sub("2027-07-05", "substitute_holiday", "independence_day"),
      day("2027-09-06", "labor_day"),
      day("2027-10-11", "columbus_day"),
      day("2027-11-11", "veterans_day"),
      day("2027-11-25", "thanksgiving"),
      sub("2027-12-24", "substitute_holiday", "christmas_day"),
      day("2027-12-25", "christmas_day"),
      // New Year's Day 2028 falls on a Saturday; its federal holiday is this Friday.
      sub("2027-12-31", "substitute_holiday", "new_years_day"),
    ]),
  },
};
