/**
 * The fourteen festivals of China's ethnic groups. They belong to no holiday
 * region and come from no dataset: five are dated here, three on fixed
 * Gregorian days and the two Eids on the tabular Islamic calendar. The other
 * nine fall on lunar dates and are found only when a caller passes the day's
 * lunar date, which no caller does yet.
 */
import { type DayKey, parseDayKey } from "../calendar-core/dayKey";
import type { LunarDate } from "../calendar-core/lunarMonthTable";
import type { UiLanguage } from "../words/languages";
import { type DataLanguage, dataLanguageOf } from "./holidayDataset";
import { islamicDate } from "./islamicCalendar";

/** The order of every list of festivals. */
export const REGIONAL_FESTIVAL_ORDER = [
  "tibetanNewYear", "zhuangMarchThird", "daiWaterSplashing", "miaoSisters", "baiMarchFair", "aprilEighth",
  "juneSixth", "torchFestival", "shotonFestival", "naadam", "yaoPanwang", "yiNewYear", "eidAlFitr", "eidAlAdha",
] as const;
export type RegionalFestivalId = (typeof REGIONAL_FESTIVAL_ORDER)[number];

type FestivalTexts = Readonly<Record<DataLanguage, string>>;

export interface RegionalFestival {
  readonly id: RegionalFestivalId;
  readonly name: FestivalTexts;
  /** The ethnic group (or groups) that keeps the festival. */
  readonly group: FestivalTexts;
}

const texts = (en: string, zhHant: string, zhHans: string, ja: string, ko: string): FestivalTexts => ({
  en, "zh-Hant": zhHant, "zh-Hans": zhHans, ja, ko,
});

const festival = (id: RegionalFestivalId, name: FestivalTexts, group: FestivalTexts): RegionalFestival => ({
  id, name, group,
});

const TIBETAN = texts("Tibetan", "藏族", "藏族", "チベット族", "티베트족");
const HUI_UYGHUR = texts("Hui, Uyghur & others", "回族・維吾爾族等", "回族・维吾尔族等", "回族・ウイグル族など", "후이족·위구르족 등");

export const REGIONAL_FESTIVALS: Readonly<Record<RegionalFestivalId, RegionalFestival>> = {
  tibetanNewYear: festival("tibetanNewYear",
    texts("Losar (Tibetan New Year)", "藏曆新年", "藏历新年", "チベット正月（ロサル）", "티베트 설날(로사르)"), TIBETAN),
  zhuangMarchThird: festival("zhuangMarchThird",
    texts("Sanyuesan Festival", "三月三", "三月三", "三月三（チワン族）", "삼월삼(좡족)"),
    texts("Zhuang", "壯族", "壮族", "チワン族", "좡족")),
  daiWaterSplashing: festival("daiWaterSplashing",
    texts("Water-Splashing Festival", "潑水節", "泼水节", "水かけ祭り", "물뿌리기 축제"),
    texts("Dai", "傣族", "傣族", "タイ族", "다이족")),
  miaoSisters: festival("miaoSisters",
    texts("Miao Sisters' Meal", "姊妹節", "姊妹节", "姉妹節", "자매절(먀오족)"),
    texts("Miao", "苗族", "苗族", "ミャオ族", "먀오족")),
  baiMarchFair: festival("baiMarchFair",
    texts("Bai March Fair", "三月街", "三月街", "三月街", "삼월가(바이족)"),
    texts("Bai", "白族", "白族", "ペー族", "바이족")),
  aprilEighth: festival("aprilEighth",
    texts("Siyueba Festival", "四月八", "四月八", "四月八", "사월팔"),
    texts("Miao & Bouyei", "苗族・布依族", "苗族・布依族", "ミャオ族・プイ族", "먀오족·부이족")),
  juneSixth: festival("juneSixth",
    texts("Liuyueliu Festival", "六月六", "六月六", "六月六", "유월육"),
    texts("Bouyei & Tujia", "布依族・土家族", "布依族・土家族", "プイ族・トゥチャ族", "부이족·투자족")),
  torchFestival: festival("torchFestival",
    texts("Torch Festival", "火把節", "火把节", "松明祭り（火把節）", "횃불축제(화파절)"),
    texts("Yi & Bai", "彝族・白族", "彝族・白族", "イ族・ペー族", "이족·바이족")),
  shotonFestival: festival("shotonFestival",
    texts("Shoton Festival", "雪頓節", "雪顿节", "ショトン祭り", "쇼톤 축제"), TIBETAN),
  naadam: festival("naadam",
    texts("Naadam Festival", "那達慕", "那达慕", "ナーダム", "나담 축제"),
    texts("Mongolian", "蒙古族", "蒙古族", "モンゴル族", "몽골족")),
  yaoPanwang: festival("yaoPanwang",
    texts("Panwang Festival", "盤王節", "盘王节", "盤王節", "반왕절(야오족)"),
    texts("Yao", "瑤族", "瑶族", "ヤオ族", "야오족")),
  yiNewYear: festival("yiNewYear",
    texts("Yi New Year", "彝族年", "彝族年", "イ族の正月", "이족 설날"),
    texts("Yi", "彝族", "彝族", "イ族", "이족")),
  eidAlFitr: festival("eidAlFitr",
    texts("Eid al-Fitr", "開齋節", "开斋节", "イード・アル＝フィトル", "이드 알피트르"), HUI_UYGHUR),
  eidAlAdha: festival("eidAlAdha",
    texts("Eid al-Adha", "古爾邦節", "古尔邦节", "イード・アル＝アドハー", "이드 알아드하"), HUI_UYGHUR),
};

export function regionalFestivalName(festival: RegionalFestival, language: UiLanguage): string {
  return festival.name[dataLanguageOf(language)];
}

export function regionalFestivalGroup(festival: RegionalFestival, language: UiLanguage): string {
  return festival.group[dataLanguageOf(language)];
}

/** A day's lunar date as the lunar festivals need it; a month of unknown length counts as 29 days. */
export type FestivalLunarDay = Pick<LunarDate, "month" | "day" | "isLeap"> & { readonly monthLength?: number };

/** [month, day, festival] on the Gregorian calendar. */
const GREGORIAN_FESTIVALS: readonly (readonly [number, number, RegionalFestivalId])[] = [
  [4, 13, "daiWaterSplashing"],
  [7, 11, "naadam"],
  [11, 20, "yiNewYear"],
];

/** [month, day, festival] on the Islamic calendar. */
const ISLAMIC_FESTIVALS: readonly (readonly [number, number, RegionalFestivalId])[] = [
  [10, 1, "eidAlFitr"],
  [12, 10, "eidAlAdha"],
];

/** [lunar month, day, festival]; day 0 stands for the month's last day. Never in a leap month. */
const LUNAR_FESTIVALS: readonly (readonly [number, number, RegionalFestivalId])[] = [
  [1, 1, "tibetanNewYear"],
  [3, 3, "zhuangMarchThird"],
  [3, 15, "miaoSisters"],
  [3, 15, "baiMarchFair"],
  [4, 8, "aprilEighth"],
  [6, 6, "juneSixth"],
  [6, 24, "torchFestival"],
  [6, 0, "shotonFestival"],
  [10, 16, "yaoPanwang"],
];

const SHORT_LUNAR_MONTH = 29;

function lunarFestivals(lunar: FestivalLunarDay): RegionalFestivalId[] {
  if (lunar.isLeap) return [];
  const lastDay = lunar.monthLength ?? SHORT_LUNAR_MONTH;
  return LUNAR_FESTIVALS.filter(([month, day]) => month === lunar.month && (day === 0 ? lastDay : day) === lunar.day)
    .map(([, , id]) => id);
}

/** The festivals of a day, in table order; the lunar ones only when the day's lunar date is given. */
export function regionalFestivalsOn(key: DayKey, lunar?: FestivalLunarDay): RegionalFestival[] {
  const [, month, day] = parseDayKey(key);
  const islamic = islamicDate(key);
  const found = new Set<RegionalFestivalId>([
    ...GREGORIAN_FESTIVALS.filter(([m, d]) => m === month && d === day).map(([, , id]) => id),
    ...ISLAMIC_FESTIVALS.filter(([m, d]) => m === islamic.month && d === islamic.day).map(([, , id]) => id),
    ...(lunar ? lunarFestivals(lunar) : []),
  ]);
  return REGIONAL_FESTIVAL_ORDER.filter((id) => found.has(id)).map((id) => REGIONAL_FESTIVALS[id]);
}
