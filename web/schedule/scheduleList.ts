/**
 * The schedule screen's list: the upcoming events and every reminder, each
 * with its date and sub-line, ordered by date with undated entries last.
 */
import type { DayKey } from "../calendar-core/dayKey";
import type { LunarMonthTable } from "../calendar-core/lunarMonthTable";
import type { CatalogKey } from "../settings/catalog";
import type { UiLanguage } from "../settings/languages";
import { translate } from "../settings/translate";
import { upcomingEventOccurrences } from "./eventsInRange";
import { isRepeatingLocalEvent } from "./expandOccurrences";
import type { NotificationPermissionState } from "./notifications/notificationPermission";
import { reminderOccurrences } from "./reminderDates";
import type { ReminderRule } from "./reminderRule";
import type { ScheduleEvent } from "./scheduleEvent";
import { eventTimeLabel } from "./timeLabels";

export const SCHEDULE_FILTERS = ["all", "events", "reminders"] as const;
export type ScheduleFilter = (typeof SCHEDULE_FILTERS)[number];

/** What a row opens: an event (with the clicked occurrence of a series) or a reminder. */
export type ScheduleTarget =
  | { readonly kind: "event"; readonly record: ScheduleEvent; readonly occurrence: DayKey | null }
  | { readonly kind: "reminder"; readonly rule: ReminderRule };

export interface ScheduleEntry {
  readonly date: DayKey | null;
  /** Unique in the list. */
  readonly key: string;
  readonly isReminder: boolean;
  readonly title: string;
  readonly subLine: string;
  readonly opens: ScheduleTarget;
}

export interface ScheduleListInput {
  readonly events: readonly ScheduleEvent[];
  readonly reminders: readonly ReminderRule[];
  readonly today: DayKey;
  /** The region's lunar month table; null while it is not loaded. */
  readonly lunarTable: LunarMonthTable | null;
  readonly filter: ScheduleFilter;
  readonly language: UiLanguage;
  /** Null until the first answer, when no badge is shown yet. */
  readonly permission: NotificationPermissionState | null;
}

const SEPARATOR = " · ";
/** Sorts after every day key. */
const NO_DATE = "9999";

const joinParts = (parts: readonly (string | null)[]) => parts.filter((part): part is string => !!part).join(SEPARATOR);

export function scheduleEntries(input: ScheduleListInput): ScheduleEntry[] {
  const { language, today } = input;
  const t = (key: string) => translate(language, key as CatalogKey);
  const entries: ScheduleEntry[] = [];

  if (input.filter !== "reminders") {
    const stored = new Map(input.events.map((record) => [record.id, record]));
    for (const entry of upcomingEventOccurrences(input.events, today)) {
      const record = stored.get(entry.id) ?? entry;
      entries.push({
        date: entry.start,
        key: `e${entry.id}${entry.start}`,
        isReminder: false,
        title: entry.title,
        subLine: joinParts([
          eventTimeLabel(record),
          t(`ScheduleStrings.recurrenceName.${entry.recurrence}`),
          t(`ScheduleStrings.categoryName.${record.category}`),
        ]),
        opens: { kind: "event", record, occurrence: isRepeatingLocalEvent(record) ? entry.start : null },
      });
    }
  }

  if (input.filter !== "events") {
    for (const rule of input.reminders) {
      const canDate = !rule.usesLunarCalendar || rule.kind === "countdown" || input.lunarTable !== null;
      const [date = null] = canDate ? reminderOccurrences(rule, today, 1, input.lunarTable) : [];
      const state = !rule.isEnabled
        ? t("ReminderStrings.pausedLine")
        : input.permission !== null && input.permission !== "granted"
          ? t("ReminderStrings.silentBadge")
          : null;
      entries.push({
        date,
        key: `r${rule.id}`,
        isReminder: true,
        title: rule.title,
        subLine: joinParts([t(`ReminderStrings.kindName.${rule.kind}`), state]),
        opens: { kind: "reminder", rule },
      });
    }
  }

  // Array sort is stable: equal dates keep events before reminders, each in store order.
  const sortKey = (entry: ScheduleEntry) => entry.date ?? NO_DATE;
  return entries.sort((a, b) => (sortKey(a) < sortKey(b) ? -1 : sortKey(a) > sortKey(b) ? 1 : 0));
}
