import { memo, useCallback } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { occurrenceIndexFor } from "../../schedule/occurrenceIndex";
import { eventStore, reminderStore } from "../../schedule/stores";
import { eventTimeLabel } from "../../schedule/timeLabels";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { WindowedList } from "../longList/WindowedList";

export interface DayScheduleCardProps {
  readonly date: DayKey;
  readonly lunar: LunarMonthTable | null;
}

/** One line of the day's list: an event's occurrence or a reminder. */
interface DayItem {
  readonly key: string;
  readonly isReminder: boolean;
  readonly title: string;
  readonly detail: string;
}

/** An item's height before any was measured (the list's least row height). */
const FIRST_ESTIMATE = 32;

/**
 * The day's events (each day of a span lists it) and the reminders whose next
 * occurrence is this day, enabled or not; nothing when there are none. A busy
 * day may hold hundreds: the list draws those in view as the page scrolls.
 */
export const DayScheduleCard = memo(function DayScheduleCard({ date: day, lunar }: DayScheduleCardProps) {
  const { language } = useSettings();
  // The calendar's shared index: a day of a month already drawn is a lookup.
  const index = occurrenceIndexFor(eventStore.use(), reminderStore.use(), lunar);
  const events = index.eventsIn(day, day);
  const reminders = index.remindersIn(day, day);

  // Asked only for drawn rows: a day of a thousand events describes only those in view.
  const itemAt = useCallback(
    (i: number): DayItem => {
      const event = events[i];
      if (event) {
        const sub = [eventTimeLabel(event), translate(language, `ScheduleStrings.recurrenceName.${event.recurrence}`)];
        return {
          key: `e-${event.id}-${i}`,
          isReminder: false,
          title: event.title,
          detail: sub.filter((part) => part !== null).join(" · "),
        };
      }
      const rule = reminders[i - events.length]!;
      return {
        key: `r-${rule.id}`,
        isReminder: true,
        title: rule.title,
        detail: translate(language, `ReminderStrings.kindName.${rule.kind}`),
      };
    },
    [events, reminders, language],
  );
  const count = events.length + reminders.length;
  if (count === 0) return null;

  return (
    <div className="card">
      <div className="block-title">{translate(language, "ScheduleStrings.title")}</div>
      <WindowedList
        className="day-items"
        count={count}
        rowAt={itemAt}
        keyOf={itemKey}
        renderRow={renderItem}
        firstEstimate={FIRST_ESTIMATE}
      />
    </div>
  );
});

const itemKey = (item: DayItem) => item.key;

const renderItem = (item: DayItem) => (
  <>
    <span className={item.isReminder ? "dot dot-r" : "dot"} aria-hidden="true" />
    <strong>{item.title}</strong>
    <small>{item.detail}</small>
  </>
);
