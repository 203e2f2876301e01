/** The user's region as a holiday region code, and the regions' display names. */
import type { UiLanguage } from "../words/languages";
import type { OverseasCountry, RegionKey } from "../words/valueLists";
import { type DataLanguage, dataLanguageOf } from "./holidayDataset";
import type { HolidayRegion } from "./holidayRegions";

type RegionNameRow = Readonly<Record<DataLanguage, string>>;

/** Each holiday region's display name by data language. */
export const REGION_NAMES: Readonly<Record<HolidayRegion, RegionNameRow>> = {
  CN: { en: "Mainland China", "zh-Hant": "中國大陸", "zh-Hans": "中国大陆", ja: "中国大陸", ko: "중국 본토" },
  HK: { en: "Hong Kong", "zh-Hant": "香港", "zh-Hans": "香港", ja: "香港", ko: "홍콩" },
  TW: { en: "Taiwan", "zh-Hant": "台灣", "zh-Hans": "台湾", ja: "台湾", ko: "대만" },
  MO: { en: "Macao", "zh-Hant": "澳門", "zh-Hans": "澳门", ja: "マカオ", ko: "마카오" },
  JP: { en: "Japan", "zh-Hant": "日本", "zh-Hans": "日本", ja: "日本", ko: "일본" },
  KR: { en: "South Korea", "zh-Hant": "韓國", "zh-Hans": "韩国", ja: "韓国", ko: "한국" },
  SG: { en: "Singapore", "zh-Hant": "新加坡", "zh-Hans": "新加坡", ja: "シンガポール", ko: "싱가포르" },
  MY: { en: "Malaysia", "zh-Hant": "馬來西亞", "zh-Hans": "马来西亚", ja: "マレーシア", ko: "말레이시아" },
  US: { en: "United States", "zh-Hant": "美國", "zh-Hans": "美国", ja: "アメリカ", ko: "미국" },
  CA: { en: "Canada", "zh-Hant": "加拿大", "zh-Hans": "加拿大", ja: "カナダ", ko: "캐나다" },
  GB: { en: "United Kingdom", "zh-Hant": "英國", "zh-Hans": "英国", ja: "イギリス", ko: "영국" },
  DE: { en: "Germany", "zh-Hant": "德國", "zh-Hans": "德国", ja: "ドイツ", ko: "독일" },
  FR: { en: "France", "zh-Hant": "法國", "zh-Hans": "法国", ja: "フランス", ko: "프랑스" },
  ES: { en: "Spain", "zh-Hant": "西班牙", "zh-Hans": "西班牙", ja: "スペイン", ko: "스페인" },
  PT: { en: "Portugal", "zh-Hant": "葡萄牙", "zh-Hans": "葡萄牙", ja: "ポルトガル", ko: "포르투갈" },
};

/** A region's display name in the UI language. */
export function regionName(language: UiLanguage, code: HolidayRegion): string {
  return REGION_NAMES[code][dataLanguageOf(language)];
}

const REGION_LANGUAGES: Readonly<Partial<Record<string, readonly DataLanguage[]>>> = {
  CN: ["zh-Hans"],
  HK: ["zh-Hant", "en", "zh-Hans"],
  TW: ["zh-Hant"],
  MO: ["zh-Hant"],
  JP: ["ja"],
  KR: ["ko"],
};
const OTHER_REGION_LANGUAGES: readonly DataLanguage[] = ["en"];

/** The data languages a region's own names are written in, tried in order when the UI language has none. */
export function regionLanguages(code: string): readonly DataLanguage[] {
  return (Object.hasOwn(REGION_LANGUAGES, code) ? REGION_LANGUAGES[code] : undefined) ?? OTHER_REGION_LANGUAGES;
}

const REGION_CODES: Readonly<Record<Exclude<RegionKey, "overseas">, HolidayRegion>> = {
  mainland: "CN",
  hongKong: "HK",
  taiwan: "TW",
  japan: "JP",
  korea: "KR",
  singapore: "SG",
  macau: "MO",
  malaysia: "MY",
};

/**
 * The holiday region of the settings' region and overseas country ("US" when
 * none is given); nothing for a value that is no region.
 */
export function holidayRegionFor(region: string, overseasCountry?: OverseasCountry): HolidayRegion | undefined {
  if (region === "overseas") return overseasCountry ?? "US";
  return Object.hasOwn(REGION_CODES, region) ? REGION_CODES[region as keyof typeof REGION_CODES] : undefined;
}
