/** Canada: the federal statutory holidays of the Canada Labour Code. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day } = rowsFor({
  new_years_day: westernNames.new_years_day,
  good_friday: westernNames.good_friday,
  victoria_day: ["Victoria Day", "維多利亞日", "维多利亚日", "ヴィクトリア・デー", "빅토리아 데이"],
  canada_day: ["Canada Day", "加拿大日", "加拿大日", "カナダ・デー", "캐나다 데이"],
  // The first Monday of September, not the 1 May holiday that shares its English name.
  labour_day: ["Labour Day", "勞工節", "劳工节", "レイバー・デー", "노동절(레이버 데이)"],
  truth_reconciliation: ["National Day for Truth and Reconciliation", "全國真相與和解日", "全国真相与和解日", "真実と和解のための国民の日", "진실과 화해의 날"],
  thanksgiving: ["Thanksgiving Day", "感恩節", "感恩节", "感謝祭", "추수감사절"],
  remembrance_day: ["Remembrance Day", "國殤紀念日", "国殇纪念日", "リメンブランス・デー", "현충일(리멤브런스 데이)"],
  christmas_day: westernNames.christmas_day,
  boxing_day: westernNames.boxing_day,
});

const source: RegionSource = {
  title: (y) => [
    `Government of Canada: Federal Statutory Holidays ${y}`,
    `加拿大政府：${y}年聯邦法定假日`,
    `加拿大政府：${y}年联邦法定假日`,
    `カナダ政府「${y}年の連邦法定休日」`,
    `캐나다 정부: ${y}년 연방 법정 공휴일`,
  ],
  url: "https://www.canada.ca/en/employment-social-development/programs/employment-standards/federal-standards/holidays.html",
};

export const CA: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 2, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-04-03", "good_friday"),
      day("2026-05-18", "victoria_day"),
      day("2026-07-01", "canada_day"),
      day("2026-09-07", "labour_day"),
      day("2026-09-30", "truth_reconciliation"),
      day("2026-10-12", "thanksgiving"),
      day("2026-11-11", "remembrance_day"),
      day("2026-12-25", "christmas_day"),
      day("2026-12-26", "boxing_day"),
    ]),
    "2027": year(source, 2027, 2, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-03-26", "good_friday"),
      day("2027-05-24", "victoria_day"),
      day("2027-07-01", "canada_day"),
      day("2027-09-06", "labour_day"),
      day("2027-09-30", "truth_reconciliation"),
      day("2027-10-11", "thanksgiving"),
      day("2027-11-11", "remembrance_day"),
      day("2027-12-25", "christmas_day"),
      day("2027-12-26", "boxing_day"),
    ]),
  },
};
