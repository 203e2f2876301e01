/** The events tab; its list and editors come with the schedule screen itself. */
export function ScheduleScreen() {
  return <section className="page" />;
}
