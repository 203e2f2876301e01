/** Mainland China: the State Council's notice on each year's holiday arrangements. */
import type { HolidayRegionData } from "../holidayDataset";
import { type RegionSource, rowsFor, year } from "./snapshotRows";

const { off, work } = rowsFor({
  new_year: ["New Year's Day", "元旦", "元旦", "元日", "신정"],
  new_year_work: ["New Year's Day make-up working day", "元旦補班", "元旦补班", "元日の振替出勤日", "신정 대체 근무일"],
  spring_festival_work: ["Spring Festival make-up working day", "春節補班", "春节补班", "春節の振替出勤日", "춘절 대체 근무일"],
  spring_festival: ["Spring Festival", "春節", "春节", "春節", "춘절"],
  qingming: ["Qingming Festival", "清明節", "清明节", "清明節", "청명절"],
  labour_day: ["Labour Day", "勞動節", "劳动节", "労働節", "노동절"],
  labour_day_work: ["Labour Day make-up working day", "勞動節補班", "劳动节补班", "労働節の振替出勤日", "노동절 대체 근무일"],
  dragon_boat: ["Dragon Boat Festival", "端午節", "端午节", "端午節", "단오절"],
  national_day_work: ["National Day make-up working day", "國慶節補班", "国庆节补班", "国慶節の振替出勤日", "국경절 대체 근무일"],
  mid_autumn: ["Mid-Autumn Festival", "中秋節", "中秋节", "中秋節", "중추절"],
  national_day: ["National Day", "國慶節", "国庆节", "国慶節", "국경절"],
});

const source: RegionSource = {
  title: (y) => [
    `General Office of the State Council: Notice on the ${y} Holiday Arrangements`,
    `國務院辦公廳關於${y}年部分節假日安排的通知`,
    `国务院办公厅关于${y}年部分节假日安排的通知`,
    `国務院弁公庁「${y}年の祝祭日の休暇に関する通知」`,
    `국무원 판공청 「${y}년 명절·공휴일 일정에 관한 통지」`,
  ],
  url: "https://www.gov.cn/zhengce/",
};

export const CN: HolidayRegionData = {
  years: {
    "2026": year(source, 2026, 1, "2025-11-04", [
      off("2026-01-01", "2026-01-03", "new_year"),
      work("2026-01-04", "new_year_work", "new_year"),
      work("2026-02-14", "spring_festival_work", "spring_festival"),
      off("2026-02-15", "2026-02-23", "spring_festival"),
      work("2026-02-28", "spring_festival_work", "spring_festival"),
      off("2026-04-04", "2026-04-06", "qingming"),
      off("2026-05-01", "2026-05-05", "labour_day"),
      work("2026-05-09", "labour_day_work", "labour_day"),
      off("2026-06-19", "2026-06-21", "dragon_boat"),
      work("2026-09-20", "national_day_work", "national_day"),
      off("2026-09-25", "2026-09-27", "mid_autumn"),
      off("2026-10-01", "2026-10-07", "national_day"),
      work("2026-10-10", "national_day_work", "national_day"),
    ]),
    "2027": year(source, 2027, 1, "2026-11-04", [
      off("2027-01-01", "2027-01-03", "new_year"),
      work("2027-01-31", "spring_festival_work", "spring_festival"),
      off("2027-02-05", "2027-02-13", "spring_festival"),
      work("2027-02-20", "spring_festival_work", "spring_festival"),
      off("2027-04-03", "2027-04-05", "qingming"),
      off("2027-05-01", "2027-05-05", "labour_day"),
      work("2027-05-08", "labour_day_work", "labour_day"),
      off("2027-06-09", "2027-06-09", "dragon_boat"),
      off("2027-09-15", "2027-09-15", "mid_autumn"),
      work("2027-09-26", "national_day_work", "national_day"),
      off("2027-10-01", "2027-10-07", "national_day"),
      work("2027-10-09", "national_day_work", "national_day"),
    ]),
  },
};
