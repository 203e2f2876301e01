/** Singapore: the public holidays announced by the Ministry of Manpower. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { day, sub } = rowsFor({
  new_years_day: ["New Year's Day", "元旦", "元旦", "元日", "새해 첫날"],
  chinese_new_year: ["Chinese New Year", "農曆新年", "农历新年", "旧正月", "설날(중국 설)"],
  hari_raya_puasa: ["Hari Raya Puasa", "開齋節", "开斋节", "ハリラヤ・プアサ（断食明け大祭）", "하리 라야 푸아사"],
  good_friday: ["Good Friday", "耶穌受難日", "耶稣受难日", "聖金曜日", "성금요일"],
  labour_day: ["Labour Day", "勞動節", "劳动节", "労働節", "노동절"],
  hari_raya_haji: ["Hari Raya Haji", "哈芝節", "哈芝节", "ハリラヤ・ハジ（犠牲祭）", "하리 라야 하지"],
  vesak_day: ["Vesak Day", "衛塞節", "卫塞节", "ウェーサーカ祭", "베삭 데이"],
  substitute_holiday: ["Public holiday in lieu", "補假", "补假", "振替休日", "대체 공휴일"],
  national_day: ["National Day", "國慶日", "国庆日", "ナショナル・デー", "국경일"],
  deepavali: ["Deepavali", "屠妖節", "屠妖节", "ディーパバリ", "디파발리"],
  christmas_day: ["Christmas Day", "聖誕節", "圣诞节", "クリスマス", "크리스마스"],
});

const source: RegionSource = {
  title: (y) => [
    `Ministry of Manpower: Public Holidays for ${y}`,
    `新加坡人力部：${y}年公共假期`,
    `新加坡人力部：${y}年公共假期`,
    `シンガポール人材開発省「${y}年の祝日」`,
    `싱가포르 인력부: ${y}년 공휴일`,
  ],
  url: "https://www.mom.gov.sg/employment-practices/public-holidays",
};

export const SG: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-06-16", [
      day("2026-01-01", "new_years_day"),
      day("2026-02-17", "chinese_new_year"),
      day("2026-02-18", "chinese_new_year"),
      day("2026-03-21", "hari_raya_puasa"),
      day("2026-04-03", "good_friday"),
      day("2026-05-01", "labour_day"),
      day("2026-05-27", "hari_raya_haji"),
      day("2026-05-31", "vesak_day"),
      sub("2026-06-01", "substitute_holiday", "vesak_day"),
      day("2026-08-09", "national_day"),
      sub("2026-08-10", "substitute_holiday", "national_day"),
      day("2026-11-08", "deepavali"),
      sub("2026-11-09", "substitute_holiday", "deepavali"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-07-03", [
      day("2027-01-01", "new_years_day"),
      day("2027-02-06", "chinese_new_year"),
      day("2027-02-07", "chinese_new_year"),
      sub("2027-02-08", "substitute_holiday", "chinese_new_year"),
      day("2027-03-10", "hari_raya_puasa"),
      day("2027-03-26", "good_friday"),
      day("2027-05-01", "labour_day"),
      day("2027-05-17", "hari_raya_haji"),
      day("2027-05-20", "vesak_day"),
      day("2027-08-09", "national_day"),
      day("2027-10-28", "deepavali"),
      day("2027-12-25", "christmas_day"),
    ]),
  },
};
