/** Names of the holidays that several Western regions share, written once. */
import type { FiveNames } from "./snapshotRows";

export const westernNames = {
  new_years_day: ["New Year's Day", "元旦", "元旦", "元日", "새해 첫날"],
  good_friday: ["Good Friday", "耶穌受難日", "耶稣受难日", "聖金曜日", "성금요일"],
  easter_sunday: ["Easter Sunday", "復活節", "复活节", "復活祭", "부활절"],
  easter_monday: ["Easter Monday", "復活節星期一", "复活节星期一", "イースターマンデー", "부활절 월요일"],
  // 1 May; North America's Labour Day in September has names of its own.
  may_day: ["Labour Day", "勞動節", "劳动节", "メーデー", "노동절"],
  ascension_day: ["Ascension Day", "耶穌升天節", "耶稣升天节", "キリスト昇天祭", "예수 승천일"],
  whit_monday: ["Whit Monday", "聖靈降臨節星期一", "圣灵降临节星期一", "聖霊降臨祭の月曜日", "성령 강림 대축일 다음 월요일"],
  corpus_christi: ["Corpus Christi", "基督聖體節", "基督圣体节", "聖体祭", "성체 성혈 대축일"],
  assumption_day: ["Assumption Day", "聖母升天節", "圣母升天节", "聖母被昇天祭", "성모 승천 대축일"],
  all_saints_day: ["All Saints' Day", "諸聖節", "诸圣节", "諸聖人の日", "모든 성인 대축일"],
  immaculate_conception: ["Immaculate Conception", "聖母無染原罪節", "圣母无染原罪节", "無原罪の聖母の祭日", "원죄 없이 잉태되신 복되신 동정 마리아 대축일"],
  christmas_day: ["Christmas Day", "聖誕節", "圣诞节", "クリスマス", "크리스마스"],
  boxing_day: ["Boxing Day", "節禮日", "节礼日", "ボクシング・デー", "박싱 데이"],
} as const satisfies Record<string, FiveNames>;
