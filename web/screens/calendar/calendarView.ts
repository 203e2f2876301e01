/** The calendar's three views, in the order of the view switch. */
export const CALENDAR_VIEWS = [
  { id: "month", label: "Host.Month" },
  { id: "week", label: "Host.Week" },
  { id: "year", label: "Host.Year" },
] as const;

export type CalendarView = (typeof CALENDAR_VIEWS)[number]["id"];
