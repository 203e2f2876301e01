import type { DayKey } from "../calendar-core/dayKey";

export interface DayFinderScreenProps {
  /** Opens a found day in the calendar. */
  readonly onOpenDay: (date: DayKey) => void;
}

/** The "Pick a Day" tab; its activity picker and results come with the day-finder screen itself. */
export function DayFinderScreen(_props: DayFinderScreenProps) {
  return <section className="page pick" />;
}
