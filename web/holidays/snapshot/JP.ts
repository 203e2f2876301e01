/** Japan: the national holidays as the Cabinet Office lists them. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { day, sub } = rowsFor({
  new_years_day: ["New Year's Day", "元旦", "元旦", "元日", "새해 첫날"],
  coming_of_age_day: ["Coming of Age Day", "成人之日", "成人节", "成人の日", "성인의 날"],
  national_foundation_day: ["National Foundation Day", "建國紀念日", "建国纪念日", "建国記念の日", "건국기념일"],
  emperors_birthday: ["The Emperor's Birthday", "天皇誕辰", "天皇诞辰", "天皇誕生日", "천황 탄생일"],
  vernal_equinox_day: ["Vernal Equinox Day", "春分之日", "春分日", "春分の日", "춘분의 날"],
  showa_day: ["Showa Day", "昭和之日", "昭和日", "昭和の日", "쇼와의 날"],
  constitution_day: ["Constitution Memorial Day", "憲法紀念日", "宪法纪念日", "憲法記念日", "헌법기념일"],
  greenery_day: ["Greenery Day", "綠之日", "绿之日", "みどりの日", "녹색의 날"],
  childrens_day: ["Children's Day", "兒童節", "儿童节", "こどもの日", "어린이날"],
  substitute_holiday: ["Substitute holiday", "補假", "补假", "振替休日", "대체 휴일"],
  marine_day: ["Marine Day", "海之日", "海之日", "海の日", "바다의 날"],
  mountain_day: ["Mountain Day", "山之日", "山之日", "山の日", "산의 날"],
  respect_for_aged_day: ["Respect for the Aged Day", "敬老之日", "敬老日", "敬老の日", "경로의 날"],
  national_holiday: ["Citizens' Holiday", "國民休息日", "国民休息日", "国民の休日", "국민의 휴일"],
  autumnal_equinox_day: ["Autumnal Equinox Day", "秋分之日", "秋分日", "秋分の日", "추분의 날"],
  sports_day: ["Sports Day", "體育之日", "体育日", "スポーツの日", "스포츠의 날"],
  culture_day: ["Culture Day", "文化之日", "文化日", "文化の日", "문화의 날"],
  labour_thanksgiving_day: ["Labour Thanksgiving Day", "勤勞感謝之日", "勤劳感谢日", "勤労感謝の日", "근로감사의 날"],
});

const source: RegionSource = {
  title: (y) => [
    `Cabinet Office: National Holidays of ${y}`,
    `日本內閣府：${y}年國民節日`,
    `日本内阁府：${y}年国民节日`,
    `内閣府「${y}年の国民の祝日」`,
    `일본 내각부: ${y}년 국민 공휴일`,
  ],
  url: "https://www8.cao.go.jp/chosei/shukujitsu/gaiyou.html",
};

export const JP: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, null, [
      day("2026-01-01", "new_years_day"),
      day("2026-01-12", "coming_of_age_day"),
      day("2026-02-11", "national_foundation_day"),
      day("2026-02-23", "emperors_birthday"),
      day("2026-03-20", "vernal_equinox_day"),
      day("2026-04-29", "showa_day"),
      day("2026-05-03", "constitution_day"),
      day("2026-05-04", "greenery_day"),
      day("2026-05-05", "childrens_day"),
      sub("2026-05-06", "substitute_holiday", "constitution_day"),
      day("2026-07-20", "marine_day"),
      day("2026-08-11", "mountain_day"),
      day("2026-09-21", "respect_for_aged_day"),
      day("2026-09-22", "national_holiday"),
      day("2026-09-23", "autumnal_equinox_day"),
      day("2026-10-12", "sports_day"),
      day("2026-11-03", "culture_day"),
      day("2026-11-23", "labour_thanksgiving_day"),
    ]),
    "2027": year(source, 2027, 1, null, [
      day("2027-01-01", "new_years_day"),
      day("2027-01-11", "coming_of_age_day"),
      day("2027-02-11", "national_foundation_day"),
      day("2027-02-23", "emperors_birthday"),
      day("2027-03-21", "vernal_equinox_day"),
      sub("2027-03-22", "substitute_holiday", "vernal_equinox_day"),
      day("2027-04-29", "showa_day"),
      day("2027-05-03", "constitution_day"),
      day("2027-05-04", "greenery_day"),
      day("2027-05-05", "childrens_day"),
      day("2027-07-19", "marine_day"),
      day("2027-08-11", "mountain_day"),
      day("2027-09-20", "respect_for_aged_day"),
      day("2027-09-23", "autumnal_equinox_day"),
      day("2027-10-11", "sports_day"),
      day("2027-11-03", "culture_day"),
      day("2027-11-23", "labour_thanksgiving_day"),
    ]),
  },
};
