/** Spain: the national public holidays of the resolution published in the official gazette. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day } = rowsFor({
  new_years_day: westernNames.new_years_day,
  epiphany: ["Epiphany", "主顯節", "主显节", "公現祭", "주님 공현 대축일"],
  good_friday: westernNames.good_friday,
  labour_day: westernNames.may_day,
  assumption_day: westernNames.assumption_day,
  national_day: ["National Day of Spain", "西班牙國慶日", "西班牙国庆日", "スペイン建国記念日", "스페인 국경일"],
  all_saints_day: westernNames.all_saints_day,
  constitution_day: ["Constitution Day", "憲法日", "宪法日", "憲法の日", "헌법의 날"],
  immaculate_conception: westernNames.immaculate_conception,
  christmas_day: westernNames.christmas_day,
});

const source: RegionSource = {
  title: (y) => [
    `Official State Gazette: Public holidays ${y}`,
    `西班牙國家官方公報：${y}年法定假日`,
    `西班牙国家官方公报：${y}年法定假日`,
    `スペイン官報「${y}年の祝日」`,
    `스페인 관보: ${y}년 공휴일`,
  ],
  url: "https://www.boe.es/",
};

export const ES: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 2, "2025-10-15", [
      day("2026-01-01", "new_years_day"),
      day("2026-01-06", "epiphany"),
      day("2026-04-03", "good_friday"),
      day("2026-05-01", "labour_day"),
      day("2026-08-15", "assumption_day"),
      day("2026-10-12", "national_day"),
      day("2026-11-01", "all_saints_day"),
      day("2026-12-06", "constitution_day"),
      day("2026-12-08", "immaculate_conception"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 2, "2026-10-15", [
      day("2027-01-01", "new_years_day"),
      day("2027-01-06", "epiphany"),
      day("2027-03-26", "good_friday"),
      day("2027-05-01", "labour_day"),
      day("2027-08-15", "assumption_day"),
      day("2027-10-12", "national_day"),
      day("2027-11-01", "all_saints_day"),
      day("2027-12-06", "constitution_day"),
      day("2027-12-08", "immaculate_conception"),
      day("2027-12-25", "christmas_day"),
    ]),
  },
};
