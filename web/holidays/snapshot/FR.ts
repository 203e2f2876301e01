/** France: the public holidays of the Labour Code. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day } = rowsFor({
  new_years_day: westernNames.new_years_day,
  easter_monday: westernNames.easter_monday,
  labour_day: westernNames.may_day,
  victory_day: ["Victory in Europe Day", "歐戰勝利紀念日", "欧战胜利纪念日", "ヨーロッパ戦勝記念日", "유럽 전승 기념일"],
  ascension_day: westernNames.ascension_day,
  whit_monday: westernNames.whit_monday,
  bastille_day: ["Bastille Day", "法國國慶日", "法国国庆日", "フランス革命記念日（パリ祭）", "혁명 기념일"],
  assumption_day: westernNames.assumption_day,
  all_saints_day: westernNames.all_saints_day,
  armistice_day: ["Armistice Day", "停戰紀念日", "停战纪念日", "第一次世界大戦休戦記念日", "휴전 기념일"],
  christmas_day: westernNames.christmas_day,
});

const source: RegionSource = {
  title: (y) => [
    `Service-Public.fr: Public holidays ${y}`,
    `法國公共服務網：${y}年法定假日`,
    `法国公共服务网：${y}年法定假日`,
    `フランス行政情報サイト「${y}年の祝日」`,
    `프랑스 공공서비스 포털: ${y}년 공휴일`,
  ],
  url: "https://www.service-public.fr/particuliers/vosdroits/F2405",
};

export const FR: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-04-06", "easter_monday"),
      day("2026-05-01", "labour_day"),
      day("2026-05-08", "victory_day"),
      day("2026-05-14", "ascension_day"),
      day("2026-05-25", "whit_monday"),
      day("2026-07-14", "bastille_day"),
      day("2026-08-15", "assumption_day"),
      day("2026-11-01", "all_saints_day"),
      day("2026-11-11", "armistice_day"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-03-29", "easter_monday"),
      day("2027-05-01", "labour_day"),
      day("2027-05-06", "ascension_day"),
      day("2027-05-08", "victory_day"),
      day("2027-05-17", "whit_monday"),
      day("2027-07-14", "bastille_day"),
      day("2027-08-15", "assumption_day"),
      day("2027-11-01", "all_saints_day"),
      day("2027-11-11", "armistice_day"),
      day("2027-12-25", "christmas_day"),
    ]),
  },
};
