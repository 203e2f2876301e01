/** Hong Kong: the general holidays gazetted for each year. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { day, sub } = rowsFor({
  new_year: ["The first day of January", "一月一日", "一月一日", "1月1日", "1월 1일"],
  lunar_new_year_day: ["Lunar New Year's Day", "農曆年初一", "农历年初一", "旧正月元日", "음력 설날"],
  lunar_new_year_second: ["The second day of Lunar New Year", "農曆年初二", "农历年初二", "旧正月二日", "음력 정월 초이틀"],
  lunar_new_year_third: ["The third day of Lunar New Year", "農曆年初三", "农历年初三", "旧正月三日", "음력 정월 초사흘"],
  lunar_new_year_fourth: ["The fourth day of Lunar New Year", "農曆年初四", "农历年初四", "旧正月四日", "음력 정월 초나흘"],
  good_friday: ["Good Friday", "耶穌受難節", "耶稣受难节", "聖金曜日", "성금요일"],
  good_friday_following: ["The day following Good Friday", "耶穌受難節翌日", "耶稣受难节翌日", "聖金曜日の翌日", "성금요일 다음 날"],
  easter_monday: ["Easter Monday", "復活節星期一", "复活节星期一", "イースターマンデー", "부활절 월요일"],
  easter_monday_following: ["The day following Easter Monday", "復活節星期一翌日", "复活节星期一翌日", "イースターマンデーの翌日", "부활절 월요일 다음 날"],
  ching_ming: ["Ching Ming Festival", "清明節", "清明节", "清明節", "청명절"],
  ching_ming_following: ["The day following Ching Ming Festival", "清明節翌日", "清明节翌日", "清明節の翌日", "청명절 다음 날"],
  labour_day: ["Labour Day", "勞動節", "劳动节", "労働節", "노동절"],
  buddha_birthday: ["The Birthday of the Buddha", "佛誕", "佛诞", "釈迦誕生日", "부처님 오신 날"],
  buddha_birthday_following: ["The day following the Birthday of the Buddha", "佛誕翌日", "佛诞翌日", "釈迦誕生日の翌日", "부처님 오신 날 다음 날"],
  tuen_ng: ["Tuen Ng Festival", "端午節", "端午节", "端午節", "단오절"],
  hksar_day: ["Hong Kong Special Administrative Region Establishment Day", "香港特別行政區成立紀念日", "香港特别行政区成立纪念日", "香港特別行政区設立記念日", "홍콩 특별행정구 수립 기념일"],
  mid_autumn_following: ["The day following the Chinese Mid-Autumn Festival", "中秋節翌日", "中秋节翌日", "中秋節の翌日", "중추절 다음 날"],
  national_day: ["National Day", "國慶日", "国庆日", "国慶節", "국경절"],
  chung_yeung: ["Chung Yeung Festival", "重陽節", "重阳节", "重陽節", "중양절"],
  chung_yeung_following: ["The day following Chung Yeung Festival", "重陽節翌日", "重阳节翌日", "重陽節の翌日", "중양절 다음 날"],
  christmas: ["Christmas Day", "聖誕節", "圣诞节", "クリスマス", "크리스마스"],
  christmas_first_weekday: ["The first weekday after Christmas Day", "聖誕節後第一個周日", "圣诞节后第一个工作日", "クリスマス後の最初の平日", "크리스마스 후 첫 평일"],
});

const source: RegionSource = {
  title: (y) => [
    `Hong Kong SAR Government: General Holidays for ${y}`,
    `香港特區政府：${y}年公眾假期`,
    `香港特区政府：${y}年公众假期`,
    `香港特別行政区政府「${y}年の祝日」`,
    `홍콩 특별행정구 정부: ${y}년 공휴일`,
  ],
  url: "https://www.gov.hk/en/about/abouthk/holiday/",
};

export const HK: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-05-16", [
      day("2026-01-01", "new_year"),
      day("2026-02-17", "lunar_new_year_day"),
      day("2026-02-18", "lunar_new_year_second"),
      day("2026-02-19", "lunar_new_year_third"),
      day("2026-04-03", "good_friday"),
      day("2026-04-04", "good_friday_following"),
      sub("2026-04-06", "ching_ming_following", "ching_ming"),
      sub("2026-04-07", "easter_monday_following", "easter_monday"),
      day("2026-05-01", "labour_day"),
      sub("2026-05-25", "buddha_birthday_following", "buddha_birthday"),
      day("2026-06-19", "tuen_ng"),
      day("2026-07-01", "hksar_day"),
      day("2026-09-26", "mid_autumn_following"),
      day("2026-10-01", "national_day"),
      sub("2026-10-19", "chung_yeung_following", "chung_yeung"),
      day("2026-12-25", "christmas"),
      day("2026-12-26", "christmas_first_weekday"),
    ]),
    "2027": year(source, 2027, 1, "2026-05-15", [
      day("2027-01-01", "new_year"),
      day("2027-02-06", "lunar_new_year_day"),
      day("2027-02-08", "lunar_new_year_third"),
      day("2027-02-09", "lunar_new_year_fourth"),
      day("2027-03-26", "good_friday"),
      day("2027-03-27", "good_friday_following"),
      day("2027-03-29", "easter_monday"),
      day("2027-04-05", "ching_ming"),
      day("2027-05-01", "labour_day"),
      day("2027-05-13", "buddha_birthday"),
      day("2027-06-09", "tuen_ng"),
      day("2027-07-01", "hksar_day"),
      day("2027-09-16", "mid_autumn_following"),
      day("2027-10-01", "national_day"),
      day("2027-10-08", "chung_yeung"),
      day("2027-12-25", "christmas"),
      day("2027-12-27", "christmas_first_weekday"),
    ]),
  },
};
