/**
 * The double-hour that holds a local hour: the first runs from 23:00 to 00:59,
 * so 23:30 and 00:59 are hour 0 and 21:00–22:59 hour 11.
 */
export function doubleHourIndex(hour: number): number {
  return Math.floor(((hour + 1) % 24) / 2);
}

/** A double-hour's label split at its spaces ("Zi 23–01" → "Zi", "23–01"): it may wrap there and nowhere else. */
export function hourLabelWords(label: string): string[] {
  return label.split(" ").filter((word) => word !== "");
}
