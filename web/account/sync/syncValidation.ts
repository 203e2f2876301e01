/**
 * Incoming fields back into records. A record that fails any check is
 * refused whole (null): the device keeps its own copy rather than store a
 * value no screen or planner could use. A bad category is repaired instead.
 */
import type { DayKey } from "../../calendar-core/dayKey";
import type { ReminderRule } from "../../schedule/reminderRule";
import type { ScheduleEvent } from "../../schedule/scheduleEvent";
import {
  EVENT_CATEGORIES,
  LEAP_FALLBACKS,
  MAX_EVENT_TITLE_LENGTH,
  MAX_REMINDER_TITLE_LENGTH,
  RECURRENCE_VALUES,
  REMINDER_KINDS,
  SHORT_MONTH_FALLBACKS,
  type EventCategory,
} from "../../schedule/valueLists";
import {
  codePointLength,
  isValidDateString,
  isValidMinuteOfDay,
  isValidTimeZone,
  normalizeDateString,
} from "../recordFieldChecks";
import type { FlatFields } from "./syncRecords";

/** The most excluded dates a series may carry. */
export const MAX_EXCLUDED_DATES = 5000;

const isOneOf = <T extends string>(list: readonly T[], value: unknown): value is T =>
  typeof value === "string" && (list as readonly string[]).includes(value);

const isTitle = (value: unknown, limit: number): value is string =>
  typeof value === "string" && value !== "" && codePointLength(value) <= limit;

const isOptionalDate = (value: unknown): value is string | null | undefined =>
  value === undefined || value === null || (typeof value === "string" && isValidDateString(value));

const isOptionalText = (value: unknown) => value === undefined || value === null || typeof value === "string";

/** The excluded dates of a field value, or null when the value is refused. */
function excludedDatesOf(value: unknown): DayKey[] | null {
  if (value === undefined || value === null || value === "") return [];
  if (typeof value !== "string") return null;
  const parts = value.split(",");
  if (parts.length > MAX_EXCLUDED_DATES || !parts.every(isValidDateString)) return null;
  return parts.map(normalizeDateString);
}

export function eventFromSyncFields(id: string, fields: FlatFields): ScheduleEvent | null {
  const f = (name: string) => (Object.hasOwn(fields, name) ? fields[name] : undefined);
  const { title, isAllDay, startMinutes, endMinutes, start, end, timeZoneID, recurrence, repeatUntil } = {
    title: f("title"), isAllDay: f("isAllDay"), startMinutes: f("startMinutes"), endMinutes: f("endMinutes"),
    start: f("start"), end: f("end"), timeZoneID: f("timeZoneID"), recurrence: f("recurrence"), repeatUntil: f("repeatUntil"),
  };
  const excludedDates = excludedDatesOf(f("excludedDates"));
  const alarm = f("alarmOffsetMinutes");
  if (
    !isTitle(title, MAX_EVENT_TITLE_LENGTH) ||
    typeof isAllDay !== "boolean" ||
    !isValidMinuteOfDay(startMinutes) ||
    !isValidMinuteOfDay(endMinutes) ||
    typeof start !== "string" || !isValidDateString(start) ||
    typeof end !== "string" || !isValidDateString(end) ||
    typeof timeZoneID !== "string" || !isValidTimeZone(timeZoneID) ||
    !isOneOf(RECURRENCE_VALUES, recurrence) ||
    !isOptionalDate(repeatUntil) ||
    excludedDates === null ||
    !(alarm === undefined || alarm === null || Number.isInteger(alarm)) ||
    !["location", "url", "tagsRaw", "colorToken", "notes"].every((name) => isOptionalText(f(name)))
  ) {
    return null;
  }
  const category = f("category");
  // Field order matters: the record store compares records by their text.
  return {
    id,
    source: "local",
    title,
    isAllDay,
    start: normalizeDateString(start),
    startMinutes,
    end: normalizeDateString(end),
    endMinutes,
    timeZoneID,
    recurrence,
    excludedDates,
    repeatUntil: typeof repeatUntil === "string" ? normalizeDateString(repeatUntil) : null,
    category: isOneOf<EventCategory>(EVENT_CATEGORIES, category) ? category : "personal",
    alarmOffsetMinutes: (alarm ?? null) as number | null,
    location: (f("location") ?? null) as string | null,
    url: (f("url") ?? null) as string | null,
    tagsRaw: (f("tagsRaw") ?? null) as string | null,
    colorToken: (f("colorToken") ?? null) as string | null,
    notes: (f("notes") ?? null) as string | null,
  };
}

const isIntegerIn = (value: unknown, low: number, high: number): value is number =>
  Number.isInteger(value) && (value as number) >= low && (value as number) <= high;

const isOptionalInteger = (value: unknown) => value === undefined || value === null || Number.isInteger(value);

export function reminderFromSyncFields(id: string, fields: FlatFields): ReminderRule | null {
  const f = (name: string) => (Object.hasOwn(fields, name) ? fields[name] : undefined);
  const kind = f("kind");
  const title = f("title");
  const usesLunarCalendar = f("usesLunarCalendar");
  const isLeapMonth = f("isLeapMonth");
  const isEnabled = f("isEnabled");
  const leapFallback = f("leapFallback");
  const shortMonthFallback = f("shortMonthFallback");
  const leadDays = f("leadDays");
  const triggerTimeMinutes = f("triggerTimeMinutes");
  const lunarMonth = f("lunarMonth");
  const lunarDay = f("lunarDay");
  const gregorianAnchor = f("gregorianAnchor");
  if (
    !isOneOf(REMINDER_KINDS, kind) ||
    !isTitle(title, MAX_REMINDER_TITLE_LENGTH) ||
    typeof usesLunarCalendar !== "boolean" ||
    typeof isLeapMonth !== "boolean" ||
    typeof isEnabled !== "boolean" ||
    !isOneOf(LEAP_FALLBACKS, leapFallback) ||
    !isOneOf(SHORT_MONTH_FALLBACKS, shortMonthFallback) ||
    !isIntegerIn(leadDays, 0, 365) ||
    !isValidMinuteOfDay(triggerTimeMinutes) ||
    !isOptionalInteger(lunarMonth) ||
    !isOptionalInteger(lunarDay) ||
    (usesLunarCalendar && !(isIntegerIn(lunarMonth, 1, 12) && isIntegerIn(lunarDay, 1, 30))) ||
    !isOptionalDate(gregorianAnchor)
  ) {
    return null;
  }
  return {
    id,
    kind,
    title,
    usesLunarCalendar,
    lunarMonth: (lunarMonth ?? null) as number | null,
    lunarDay: (lunarDay ?? null) as number | null,
    isLeapMonth,
    leapFallback,
    shortMonthFallback,
    gregorianAnchor: typeof gregorianAnchor === "string" ? normalizeDateString(gregorianAnchor) : null,
    leadDays,
    triggerTimeMinutes,
    isEnabled,
  };
}
