/** Korea: the public holidays of government offices, as promulgated in the gazette. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { off, day, sub } = rowsFor({
  new_years_day: ["New Year's Day", "新年", "新年", "元日", "1월 1일"],
  seollal: ["Seollal (Korean New Year)", "韓國春節", "韩国春节", "ソルラル（旧正月）", "설날"],
  independence_movement_day: ["Independence Movement Day", "三一節", "三一节", "三・一節", "3·1절"],
  substitute_holiday: ["Substitute holiday", "代替公休日", "代替公休日", "振替休日", "대체공휴일"],
  labour_day: ["Labour Day", "勞動節", "劳动节", "労働節", "노동절"],
  childrens_day: ["Children's Day", "兒童節", "儿童节", "こどもの日", "어린이날"],
  buddhas_birthday: ["Buddha's Birthday", "佛誕日", "佛诞日", "釈迦誕生日", "부처님 오신 날"],
  local_election: ["Local Election Day", "地方選舉日", "地方选举日", "統一地方選挙の日", "전국동시지방선거일"],
  memorial_day: ["Memorial Day", "顯忠日", "显忠日", "顕忠日", "현충일"],
  constitution_day: ["Constitution Day", "制憲節", "制宪节", "制憲節", "제헌절"],
  liberation_day: ["Liberation Day", "光復節", "光复节", "光復節", "광복절"],
  chuseok: ["Chuseok (Korean Thanksgiving)", "韓國中秋節", "韩国中秋节", "秋夕（チュソク）", "추석"],
  national_foundation_day: ["National Foundation Day", "開天節", "开天节", "開天節", "개천절"],
  hangul_day: ["Hangul Day", "韓文日", "韩文日", "ハングルの日", "한글날"],
  christmas: ["Christmas Day", "聖誕節", "圣诞节", "クリスマス", "기독탄신일"],
});

const source: RegionSource = {
  title: (y) => [
    `Regulations on Public Holidays of Government Offices (as applied to ${y})`,
    `韓國《關於官公署公休日的規定》（${y}年）`,
    `韩国《关于官公署公休日的规定》（${y}年）`,
    `韓国「官公署の公休日に関する規定」（${y}年）`,
    `관공서의 공휴일에 관한 규정 (${y}년)`,
  ],
  url: "https://www.law.go.kr/",
};

export const KR: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 2, "2026-04-30", [
      day("2026-01-01", "new_years_day"),
      off("2026-02-16", "2026-02-18", "seollal"),
      day("2026-03-01", "independence_movement_day"),
      sub("2026-03-02", "substitute_holiday", "independence_movement_day"),
      day("2026-05-01", "labour_day"),
      day("2026-05-05", "childrens_day"),
      day("2026-05-24", "buddhas_birthday"),
      sub("2026-05-25", "substitute_holiday", "buddhas_birthday"),
      day("2026-06-03", "local_election"),
      day("2026-06-06", "memorial_day"),
      day("2026-07-17", "constitution_day"),
      day("2026-08-15", "liberation_day"),
      sub("2026-08-17", "substitute_holiday", "liberation_day"),
      off("2026-09-24", "2026-09-26", "chuseok"),
      day("2026-10-03", "national_foundation_day"),
      sub("2026-10-05", "substitute_holiday", "national_foundation_day"),
      day("2026-10-09", "hangul_day"),
      day("2026-12-25", "christmas"),
    ]),
    "2027": year(source, 2027, 2, "2026-04-30", [
      day("2027-01-01", "new_years_day"),
      off("2027-02-06", "2027-02-08", "seollal"),
      sub("2027-02-09", "substitute_holiday", "seollal"),
      day("2027-03-01", "independence_movement_day"),
      day("2027-05-01", "labour_day"),
      sub("2027-05-03", "substitute_holiday", "labour_day"),
      day("2027-05-05", "childrens_day"),
      day("2027-05-13", "buddhas_birthday"),
      day("2027-06-06", "memorial_day"),
      day("2027-07-17", "constitution_day"),
      sub("2027-07-19", "substitute_holiday", "constitution_day"),
      day("2027-08-15", "liberation_day"),
      sub("2027-08-16", "substitute_holiday", "liberation_day"),
      off("2027-09-14", "2027-09-16", "chuseok"),
      day("2027-10-03", "national_foundation_day"),
      sub("2027-10-04", "substitute_holiday", "national_foundation_day"),
      day("2027-10-09", "hangul_day"),
      sub("2027-10-11", "substitute_holiday", "hangul_day"),
      day("2027-12-25", "christmas"),
      sub("2027-12-27", "substitute_holiday", "christmas"),
    ]),
  },
};
