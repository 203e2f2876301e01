/** Malaysia: the federal public holidays that the Cabinet Division lists for the whole country. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { off, day } = rowsFor({
  chinese_new_year: ["Chinese New Year", "農曆新年", "农历新年", "旧正月", "설날(중국 설)"],
  hari_raya_aidilfitri: ["Hari Raya Aidilfitri", "開齋節", "开斋节", "ハリラヤ・アイディルフィトリ（断食明け大祭）", "하리 라야 아이딜피트리"],
  labour_day: ["Labour Day", "勞動節", "劳动节", "労働節", "노동절"],
  hari_raya_haji: ["Hari Raya Haji", "哈芝節", "哈芝节", "ハリラヤ・ハジ（犠牲祭）", "하리 라야 하지"],
  wesak_day: ["Wesak Day", "衛塞節", "卫塞节", "ウェーサーカ祭", "웨삭 데이"],
  agong_birthday: ["Birthday of the Yang di-Pertuan Agong", "最高元首誕辰", "最高元首诞辰", "国王誕生日", "국왕 탄신일"],
  awal_muharram: ["Awal Muharram (Islamic New Year)", "伊斯蘭新年", "伊斯兰新年", "イスラム暦新年", "이슬람 새해"],
  maulidur_rasul: ["Maulidur Rasul (Prophet Muhammad's Birthday)", "先知穆罕默德誕辰", "先知穆罕默德诞辰", "預言者ムハンマド生誕祭", "예언자 무함마드 탄신일"],
  merdeka_day: ["National Day (Hari Merdeka)", "國慶日", "国庆日", "独立記念日", "독립기념일"],
  malaysia_day: ["Malaysia Day", "馬來西亞日", "马来西亚日", "マレーシア・デー", "말레이시아의 날"],
  deepavali: ["Deepavali", "屠妖節", "屠妖节", "ディーパバリ", "디파발리"],
  christmas_day: ["Christmas Day", "聖誕節", "圣诞节", "クリスマス", "크리스마스"],
});

const source: RegionSource = {
  title: (y) => [
    `Cabinet Division: Federal Public Holidays ${y}`,
    `馬來西亞內閣局：${y}年聯邦公共假期`,
    `马来西亚内阁局：${y}年联邦公共假期`,
    `マレーシア内閣局「${y}年の連邦祝日」`,
    `말레이시아 내각국: ${y}년 연방 공휴일`,
  ],
  url: "https://www.kabinet.gov.my/",
};

export const MY: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-08-01", [
      off("2026-02-17", "2026-02-18", "chinese_new_year"),
      off("2026-03-21", "2026-03-22", "hari_raya_aidilfitri"),
      day("2026-05-01", "labour_day"),
      day("2026-05-27", "hari_raya_haji"),
      day("2026-05-31", "wesak_day"),
      day("2026-06-01", "agong_birthday"),
      day("2026-06-17", "awal_muharram"),
      day("2026-08-25", "maulidur_rasul"),
      day("2026-08-31", "merdeka_day"),
      day("2026-09-16", "malaysia_day"),
      day("2026-11-08", "deepavali"),
      day("2026-12-25", "christmas_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-08-01", [
      off("2027-02-06", "2027-02-07", "chinese_new_year"),
      off("2027-03-10", "2027-03-11", "hari_raya_aidilfitri"),
      day("2027-05-01", "labour_day"),
      day("2027-05-17", "hari_raya_haji"),
      day("2027-05-20", "wesak_day"),
      day("2027-06-06", "awal_muharram"),
      day("2027-06-07", "agong_birthday"),
      day("2027-08-15", "maulidur_rasul"),
      day("2027-08-31", "merdeka_day"),
      day("2027-09-16", "malaysia_day"),
      day("2027-10-28", "deepavali"),
      day("2027-12-25", "christmas_day"),
    ]),
  },
};
