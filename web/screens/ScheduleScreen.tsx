/**
 * The schedule tab: upcoming events and every reminder in one list by date,
 * a filter between them, buttons for new ones, and the editor of the row the
 * user opened.
 */
import { useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useLunarLookup } from "../calendar-core/useLunarLookup";
import type { CatalogKey } from "../words/catalog";
import type { UiLanguage } from "../words/languages";
import { useSettings } from "../settings/settingsStore";
import { translate } from "../words/translate";
import { EventEditor } from "./schedule/EventEditor";
import { useNotificationPermission } from "../schedule/notifications/desktopNotifications";
import { ReminderEditor } from "./schedule/ReminderEditor";
import { newReminderRule } from "../schedule/reminderRule";
import {
  SCHEDULE_FILTERS,
  filteredRows,
  rowRecord,
  scheduleEntry,
  type ScheduleEntry,
  type ScheduleFilter,
  type ScheduleTarget,
} from "../schedule/scheduleList";
import { eventStore, reminderStore } from "../schedule/stores";
import { useToday } from "../schedule/useToday";
import { useNewEventStandby } from "./schedule/newEventStandby";
import { ScheduleList } from "./schedule/ScheduleList";
import { sharedScheduleOrder } from "./schedule/sharedScheduleOrder";

export function ScheduleScreen() {
  const { language, region, defaultLeadDays, defaultTriggerTime } = useSettings();
  const t = (key: CatalogKey) => translate(language, key);
  const events = eventStore.use();
  const reminders = reminderStore.use();
  const lunarTable = useLunarLookup(region);
  const { permission, answered, request } = useNotificationPermission();
  const today = useToday();
  // The screen is mounted afresh whenever its tab is opened, so the filter starts at "all".
  const [filter, setFilter] = useState<ScheduleFilter>("all");
  const [open, setOpen] = useState<ScheduleTarget | null>(null);
  const standby = useNewEventStandby(today);

  const order = sharedScheduleOrder(events, reminders, today, lunarTable);
  const rows = useMemo(() => filteredRows(order, filter), [order, filter]);
  // Rows look the same while the answer is awaited as once it is "granted": no badge.
  const rowPermission = answered && permission !== "granted" ? permission : null;
  // Each drawn row's entry is made once for these texts and kept while its
  // record stays the same, so a save draws again only the rows it changed.
  const made = useMemo(() => new Map<number, ScheduleEntry>(), [language, rowPermission]);
  const entryAt = useMemo(
    () => (index: number) => {
      const row = rows[index]!;
      const kept = made.get(row);
      if (kept && entryRecord(kept) === rowRecord(order, row)) return kept;
      const entry = scheduleEntry(order, row, language, rowPermission);
      made.set(row, entry);
      return entry;
    },
    [made, order, rows, language, rowPermission],
  );

  const close = () => setOpen(null);
  const denied = answered && permission === "denied";
  const showFootnote = answered && permission !== "granted" && reminders.length > 0;

  return (
    <section className="page">
      <header className="sched-head">
        <h1 className="screen-title">{t("ScheduleStrings.title")}</h1>
        <div className="sched-actions">
          <button
            type="button"
            className="pill-btn"
            onPointerMove={standby.onPointerMove}
            onPointerLeave={standby.onPointerLeave}
            onClick={() => setOpen({ kind: "event", record: standby.take(), occurrence: null })}
          >
            {"＋ "}
            {t("ScheduleStrings.newEvent")}
          </button>
          <button
            type="button"
            className="pill-btn"
            onClick={() => setOpen({ kind: "reminder", rule: newReminderRule(defaultLeadDays, defaultTriggerTime) })}
          >
            {"＋ "}
            {t("ScheduleStrings.newReminder")}
          </button>
        </div>
      </header>
      <FilterTabs language={language} filter={filter} onFilter={setFilter} />
      {rows.length === 0 ? (
        <p className="empty">{t(filter === "all" ? "ScheduleStrings.emptyTitle" : "ScheduleStrings.emptyFiltered")}</p>
      ) : (
        <ScheduleList language={language} count={rows.length} entryAt={entryAt} onOpen={setOpen} />
      )}
      {showFootnote && (
        <p className="footnote">
          {t("ReminderStrings.savedButSilent")}
          {denied && (
            <>
              {" "}
              <button type="button" className="link" onClick={() => void request()}>
                {t("ReminderStrings.openSettings")}
              </button>
            </>
          )}
        </p>
      )}
      {/* One place and one key for the standby and the editor it becomes, so that opening it draws nothing anew. */}
      {open?.kind === "event" ? (
        <EventEditor key={open.record.id} record={open.record} occurrence={open.occurrence} onClose={close} />
      ) : (
        !open &&
        standby.record && <EventEditor key={standby.record.id} record={standby.record} occurrence={null} onClose={close} standby />
      )}
      {open?.kind === "reminder" && (
        <ReminderEditor
          rule={open.rule}
          lunarTable={lunarTable}
          onClose={close}
          onSaved={() => {
            if (denied) void request();
          }}
        />
      )}
    </section>
  );
}

const entryRecord = (entry: ScheduleEntry) => (entry.opens.kind === "event" ? entry.opens.record : entry.opens.rule);

interface FilterTabsProps {
  readonly language: UiLanguage;
  readonly filter: ScheduleFilter;
  readonly onFilter: (filter: ScheduleFilter) => void;
}

/** A tab list: one tab stop, arrows, Home and End move the choice and the focus together. */
function FilterTabs({ language, filter, onFilter }: FilterTabsProps) {
  const tabs = useRef<(HTMLButtonElement | null)[]>([]);
  const choose = (index: number) => {
    const count = SCHEDULE_FILTERS.length;
    const wrapped = (index + count) % count;
    onFilter(SCHEDULE_FILTERS[wrapped]!);
    tabs.current[wrapped]?.focus();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const at = SCHEDULE_FILTERS.indexOf(filter);
    const moves: Record<string, number> = {
      ArrowRight: at + 1,
      ArrowDown: at + 1,
      ArrowLeft: at - 1,
      ArrowUp: at - 1,
      Home: 0,
      End: SCHEDULE_FILTERS.length - 1,
    };
    const to = moves[event.key];
    if (to === undefined) return;
    event.preventDefault();
    choose(to);
  };
  return (
    <div className="seg" role="tablist" onKeyDown={onKeyDown}>
      {SCHEDULE_FILTERS.map((name, i) => (
        <button
          key={name}
          ref={(element) => {
            tabs.current[i] = element;
          }}
          type="button"
          role="tab"
          className={name === filter ? "on" : undefined}
          aria-selected={name === filter}
          tabIndex={name === filter ? 0 : -1}
          onClick={() => onFilter(name)}
        >
          {translate(language, `ScheduleStrings.filterName.${name}`)}
        </button>
      ))}
    </div>
  );
}
