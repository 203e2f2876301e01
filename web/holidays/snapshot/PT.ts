/** Portugal: the mandatory public holidays of the Labour Code. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day } = rowsFor({
  new_years_day: westernNames.new_years_day,
  good_friday: westernNames.good_friday,
  easter_sunday: westernNames.easter_sunday,
  freedom_day: ["Freedom Day", "自由日", "自由日", "自由の日", "자유의 날"],
  labour_day: westernNames.may_day,
  corpus_christi: westernNames.corpus_christi,
  portugal_day: ["Portugal Day", "葡萄牙日", "葡萄牙日", "ポルトガルの日", "포르투갈의 날"],
  assumption_day: westernNames.assumption_day,
  republic_day: ["Republic Day", "共和國日", "共和国日", "共和国樹立記念日", "공화국 선포일"],
  all_saints_day: westernNames.all_saints_day,
  restoration_day: ["Restoration of Independence", "恢復獨立日", "恢复独立日", "独立回復記念日", "독립 회복 기념일"],
  immaculate_conception: westernNames.immaculate_conception,
  christmas_day: westernNames.christmas_day,
});

const source: RegionSource = {
  title: (y) => [
    `Government of Portugal: Public holidays ${y}`,
    `葡萄牙政府：${y}年法定假日`,
    `葡萄牙政府：${y}年法定假日`,
    `ポルトガル政府「${y}年の祝日」`,
    `포르투갈 정부: ${y}년 공휴일`,
  ],
  url: "https://www.portugal.gov.pt/",
};

export const PT: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-04-03", "good_friday"),
      day("2026-04-05", "easter_sunday"),
      day("2026-04-25", "freedom_day"),
      day("2026-05-01", "labour_day"),
      day("2026-06-04", "corpus_christi"),
      day("2026-06-10", "portugal_day"),
      day("2026-08-15", "assumption_day"),
      day("2026-10-05", "republic_day"),
      day("2026-11-01", "all_saints_day"),
      day("2026-12-01", "restoration_day"),
      day("2026-12-08", "immaculate_conception"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-03-26", "good_friday"),
      day("2027-03-28", "easter_sunday"),
      day("2027-04-25", "freedom_day"),
      day("2027-05-01", "labour_day"),
      day("2027-05-27", "corpus_christi"),
      day("2027-06-10", "portugal_day"),
      day("2027-08-15", "assumption_day"),
      day("2027-10-05", "republic_day"),
      day("2027-11-01", "all_saints_day"),
      day("2027-12-01", "restoration_day"),
      day("2027-12-08", "immaculate_conception"),
      day("2027-12-25", "christmas_day"),
    ]),
  },
};
