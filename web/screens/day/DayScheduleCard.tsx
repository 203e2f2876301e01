import type { DayKey } from "../../calendar-core/dayKey";
import type { LunarMonthTable } from "../../calendar-core/lunarMonthTable";
import { occurrenceIndexFor } from "../../schedule/occurrenceIndex";
import { eventStore, reminderStore } from "../../schedule/stores";
import { eventTimeLabel } from "../../schedule/timeLabels";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../settings/translate";

export interface DayScheduleCardProps {
  readonly date: DayKey;
  readonly lunar: LunarMonthTable | null;
}

/**
 * The day's events (each day of a span lists it) and the reminders whose next
 * occurrence is this day, enabled or not; nothing when there are none.
 */
export function DayScheduleCard({ date: day, lunar }: DayScheduleCardProps) {
  const { language } = useSettings();
  // The calendar's shared index: a day of a month already drawn is a lookup.
  const index = occurrenceIndexFor(eventStore.use(), reminderStore.use(), lunar);
  const events = index.eventsIn(day, day);
  const reminders = index.remindersIn(day, day);
  if (events.length === 0 && reminders.length === 0) return null;

  return (
    <div className="card">
      <div className="block-title">{translate(language, "ScheduleStrings.title")}</div>
      <ul className="day-items">
        {events.map((event, i) => {
          const sub = [eventTimeLabel(event), translate(language, `ScheduleStrings.recurrenceName.${event.recurrence}`)];
          return (
            <li key={`e-${event.id}-${i}`}>
              <span className="dot" aria-hidden="true" />
              <strong>{event.title}</strong>
              <small>{sub.filter((part) => part !== null).join(" · ")}</small>
            </li>
          );
        })}
        {reminders.map((rule) => (
          <li key={`r-${rule.id}`}>
            <span className="dot dot-r" aria-hidden="true" />
            <strong>{rule.title}</strong>
            <small>{translate(language, `ReminderStrings.kindName.${rule.kind}`)}</small>
          </li>
        ))}
      </ul>
    </div>
  );
}
