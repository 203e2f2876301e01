import type { UiLanguage } from "../../words/languages";
import type { CalendarDate } from "../calendar/calendarDate";

const ENGLISH_MONTHS = [
  "January", "February", "March", "April", "May", "June",
  "July", "August", "September", "October", "November", "December",
] as const;

/** The title of a day's share image, without leading zeros: "3월 1일", "March 1", "3月1日". */
export function shareTitleForDate(language: UiLanguage, date: CalendarDate): string {
  if (language === "ko") return `${date.month}월 ${date.day}일`;
  if (language === "en") return `${ENGLISH_MONTHS[date.month - 1]} ${date.day}`;
  return `${date.month}月${date.day}日`;
}
