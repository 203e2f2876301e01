import type { UiLanguage } from "../words/languages";
import { translate } from "../words/translate";

/**
 * A short text for a signed distance in days ("In 3 days", "2 days ago"), or
 * null for today, where the caller shows its own text or nothing. Only English
 * has a singular form, chosen here rather than in the catalog.
 */
export function dayDistanceText(language: UiLanguage, days: number): string | null {
  if (days === 0) return null;
  const n = Math.abs(days);
  if (language === "en" && n === 1) return days > 0 ? "In 1 day" : "1 day ago";
  return translate(language, days > 0 ? "DayDistanceStrings.future" : "DayDistanceStrings.past", { k: n });
}
