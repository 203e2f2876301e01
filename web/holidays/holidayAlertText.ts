/** The notification title and body of a holiday, make-up-day or festival alert. */
import type { UiLanguage } from "../words/languages";
import { type DataLanguage, dataLanguageOf } from "./holidayDataset";
import type { HolidayAlert } from "./holidayAlerts";
import { pickLocalizedName } from "./holidayNames";
import { regionName } from "./holidayRegionNames";
import { isHolidayRegion } from "./holidayRegions";
import { holidayLine } from "./holidayText";
import { regionalFestivalGroup, regionalFestivalName } from "./regionalFestivals";

/** Put directly before a holiday's name in an alert's title. */
const HOLIDAY_TITLE_WORD: Readonly<Record<DataLanguage, string>> = {
  "zh-Hant": "法定假日 · ",
  "zh-Hans": "法定假日 · ",
  ja: "祝日 · ",
  ko: "공휴일 · ",
  en: "Public holiday · ",
};

const WORK_TITLE: Readonly<Record<DataLanguage, { eve: string; sameDay: string }>> = {
  "zh-Hant": { eve: "明日補班提醒", sameDay: "今日補班提醒" },
  "zh-Hans": { eve: "明日调休上班提醒", sameDay: "今日调休上班提醒" },
  ja: { eve: "明日は振替出勤日", sameDay: "本日は振替出勤日" },
  ko: { eve: "내일은 대체 근무일", sameDay: "오늘은 대체 근무일" },
  en: { eve: "Make-up workday tomorrow", sameDay: "Make-up workday today" },
};

/** A festival alert's title and body from its name C and group G. */
const FESTIVAL_TEXT: Readonly<Record<DataLanguage, (c: string, g: string) => { title: string; body: string }>> = {
  "zh-Hant": (c, g) => ({ title: `${g} · ${c}`, body: `今日是${g}傳統節慶：${c}` }),
  "zh-Hans": (c, g) => ({ title: `${g} · ${c}`, body: `今日是${g}传统节庆：${c}` }),
  ja: (c, g) => ({ title: `${g}・${c}`, body: `今日は${g}の伝統行事「${c}」です` }),
  ko: (c, g) => ({ title: `${g} · ${c}`, body: `오늘은 ${g} 전통 명절 ${c}입니다` }),
  en: (c, g) => ({ title: `${g} · ${c}`, body: `Today is ${c} (${g})` }),
};

/** `primary` is the user's primary holiday region: its holidays need no region name in the title. */
export function holidayAlertText(
  language: UiLanguage,
  alert: HolidayAlert,
  primary: string | undefined,
): { title: string; body: string } {
  const texts = dataLanguageOf(language);
  switch (alert.kind) {
    case "off": {
      const { region } = alert.mark;
      const place = region === primary ? "" : `${isHolidayRegion(region) ? regionName(language, region) : region} · `;
      const name = pickLocalizedName(alert.mark.name, language, region);
      return {
        title: place + HOLIDAY_TITLE_WORD[texts] + name,
        body: holidayLine(language, alert.mark, alert.targetDate),
      };
    }
    case "work": {
      const title = WORK_TITLE[texts];
      return {
        title: alert.fireDate < alert.targetDate ? title.eve : title.sameDay,
        body: holidayLine(language, alert.mark, alert.targetDate),
      };
    }
    case "ethnic":
      return FESTIVAL_TEXT[texts](
        regionalFestivalName(alert.festival, language),
        regionalFestivalGroup(alert.festival, language),
      );
  }
}
