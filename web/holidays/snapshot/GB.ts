/** United Kingdom: the bank holidays of England and Wales. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day, sub } = rowsFor({
  new_years_day: westernNames.new_years_day,
  good_friday: westernNames.good_friday,
  easter_monday: westernNames.easter_monday,
  early_may_bank: ["Early May bank holiday", "五月初銀行假日", "五月初银行假日", "5月初旬のバンク・ホリデー", "5월 초 은행 휴일"],
  spring_bank: ["Spring bank holiday", "春季銀行假日", "春季银行假日", "春のバンク・ホリデー", "봄 은행 휴일"],
  summer_bank: ["Summer bank holiday", "夏季銀行假日", "夏季银行假日", "夏のバンク・ホリデー", "여름 은행 휴일"],
  christmas_day: westernNames.christmas_day,
  boxing_day: westernNames.boxing_day,
  substitute_holiday: ["Substitute day", "補假", "补假", "振替休日", "대체 휴일"],
});

const source: RegionSource = {
  title: (y) => [
    `GOV.UK: Bank holidays in England and Wales ${y}`,
    `英國政府：${y}年英格蘭及威爾士銀行假日`,
    `英国政府：${y}年英格兰及威尔士银行假日`,
    `英国政府「${y}年 イングランドとウェールズのバンク・ホリデー」`,
    `영국 정부: ${y}년 잉글랜드·웨일스 은행 휴일`,
  ],
  url: "https://www.gov.uk/bank-holidays",
};

export const GB: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-04-03", "good_friday"),
      day("2026-04-06", "easter_monday"),
      day("2026-05-04", "early_may_bank"),
      day("2026-05-25", "spring_bank"),
      day("2026-08-31", "summer_bank"),
      day("2026-12-25", "christmas_day"),
      day("2026-12-26", "boxing_day"),
      sub("2026-12-28", "substitute_holiday", "boxing_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-03-26", "good_friday"),
      day("2027-03-29", "easter_monday"),
      day("2027-05-03", "early_may_bank"),
      day("2027-05-31", "spring_bank"),
      day("2027-08-30", "summer_bank"),
      day("2027-12-25", "christmas_day"),
      day("2027-12-26", "boxing_day"),
      sub("2027-12-27", "substitute_holiday", "christmas_day"),
      sub("2027-12-28", "substitute_holiday", "boxing_day"),
    ]),
  },
};
