/** Germany: the public holidays observed in every state. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";
import { westernNames } from "./westernNames";

const { day } = rowsFor({
  new_years_day: westernNames.new_years_day,
  good_friday: westernNames.good_friday,
  easter_monday: westernNames.easter_monday,
  labour_day: westernNames.may_day,
  ascension_day: westernNames.ascension_day,
  whit_monday: westernNames.whit_monday,
  german_unity_day: ["Day of German Unity", "德國統一日", "德国统一日", "ドイツ統一の日", "독일 통일의 날"],
  christmas_day: westernNames.christmas_day,
  second_christmas_day: ["Second Day of Christmas", "聖誕節第二日", "圣诞节第二日", "クリスマス第二日", "성탄절 둘째 날"],
});

const source: RegionSource = {
  title: (y) => [
    `Federal Ministry of the Interior: Nationwide public holidays ${y}`,
    `德國聯邦內政部：${y}年全國法定假日`,
    `德国联邦内政部：${y}年全国法定假日`,
    `ドイツ連邦内務省「${y}年の全国共通の祝日」`,
    `독일 연방 내무부: ${y}년 전국 공휴일`,
  ],
  url: "https://www.bmi.bund.de/",
};

export const DE: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-01-01", [
      day("2026-01-01", "new_years_day"),
      day("2026-04-03", "good_friday"),
      day("2026-04-06", "easter_monday"),
      day("2026-05-01", "labour_day"),
      day("2026-05-14", "ascension_day"),
      day("2026-05-25", "whit_monday"),
      day("2026-10-03", "german_unity_day"),
      day("2026-12-25", "christmas_day"),
      day("2026-12-26", "second_christmas_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-01-01", [
      day("2027-01-01", "new_years_day"),
      day("2027-03-26", "good_friday"),
      day("2027-03-29", "easter_monday"),
      day("2027-05-01", "labour_day"),
      day("2027-05-06", "ascension_day"),
      day("2027-05-17", "whit_monday"),
      day("2027-10-03", "german_unity_day"),
      day("2027-12-25", "christmas_day"),
      day("2027-12-26", "second_christmas_day"),
    ]),
  },
};
