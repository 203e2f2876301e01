import type { FocusRequest } from "./focusRequest";

export interface CalendarScreenProps {
  /** The day the shell last asked for; applied on start and whenever its counter changes. */
  readonly focus: FocusRequest | null;
}

/** The calendar tab; its month, week and year views come with the calendar screen itself. */
export function CalendarScreen(_props: CalendarScreenProps) {
  return <section className="cal" />;
}
