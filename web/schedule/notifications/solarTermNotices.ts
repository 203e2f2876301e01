/** Solar-term notices: the next terms of the loaded years, each at the trigger time of its day. */
import { addDays, todayString, type DayKey } from "../../calendar-core/dayKey";
import type { SolarTermDay } from "../../calendar-core/almanacDay";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { notificationCandidate, type NotificationCandidate } from "./notificationCandidate";
import type { NotificationText } from "./notificationText";
import { zonedWallTimeToEpoch } from "./zonedWallTime";

export const SOLAR_TERM_ID_PREFIX = "solarterm-";
export const MAX_SOLAR_TERM_NOTICES = 4;

export interface SolarTermNotice {
  /** `SOLAR_TERM_ID_PREFIX` and the term's day. */
  readonly id: string;
  readonly term: SolarTermDay;
}

export interface SolarTermInput {
  /** The setting `solarTermAlerts`. */
  readonly enabled: boolean;
  /** The terms of this year and next, every entry the pack states. */
  readonly terms: readonly SolarTermDay[];
  readonly triggerTime: number;
  readonly text: (name: string) => NotificationText;
}

/** The first `cap` terms on or after `fromDay`, in day order; none when the alerts are off. */
export function planSolarTermNotices(
  enabled: boolean,
  fromDay: DayKey,
  terms: readonly SolarTermDay[],
  cap: number = MAX_SOLAR_TERM_NOTICES,
): SolarTermNotice[] {
  if (!enabled) return [];
  return terms
    .filter((term) => term.date >= fromDay)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0))
    .slice(0, cap)
    .map((term) => ({ id: `${SOLAR_TERM_ID_PREFIX}${term.date}`, term }));
}

export function solarTermNotifications(input: SolarTermInput, today: DayKey = todayString()): NotificationCandidate[] {
  return planSolarTermNotices(input.enabled, addDays(-1, today), input.terms).map(({ id, term }) =>
    notificationCandidate(id, zonedWallTimeToEpoch(term.date, input.triggerTime), input.text(term.name)),
  );
}

/** "Solar term · {name}" and "{name} begins today" in the UI language. */
export function solarTermText(language: UiLanguage, name: string): NotificationText {
  return {
    title: translate(language, "SolarTermAlerts.title", { name }),
    body: translate(language, "SolarTermAlerts.body", { name }),
  };
}
