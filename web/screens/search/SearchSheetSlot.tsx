/**
 * Where the calendar's search sheet is drawn, holding whether it is open: an
 * open or a close then draws the sheet alone, not the whole calendar screen
 * around it (its grid and day pages), which an open in the first second
 * would otherwise wait for.
 */
import { useCallback, useImperativeHandle, useState, type Ref } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { SearchSheet } from "./SearchSheet";

export interface SearchSheetSlotProps {
  /** Answers the function that opens the sheet. */
  readonly opener: Ref<() => void>;
  /** Selects the day in the calendar's month view. */
  readonly onPickDate: (date: DayKey) => void;
}

export function SearchSheetSlot({ opener, onPickDate }: SearchSheetSlotProps) {
  const [open, setOpen] = useState(false);
  useImperativeHandle(opener, () => () => setOpen(true), []);
  const close = useCallback(() => setOpen(false), []);
  return open ? <SearchSheet onPickDate={onPickDate} onClose={close} /> : null;
}
