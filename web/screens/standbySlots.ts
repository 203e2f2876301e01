/**
 * Two slots for what a click shows: one in sight, the other holding, out of
 * sight, what the pointer rests on, drawn ahead. Clicking it then only swaps
 * which slot is in sight: its content is already drawn and laid out, so the
 * frame that shows it paints and does little else. The day pane's pages and
 * the shell's tab screens stand in such slots.
 */
import { startTransition, useEffect, useRef, useState } from "react";
import { afterNextPaint } from "../shared/afterNextPaint";

export type SlotIndex = 0 | 1;

export interface StandbySlots<T> {
  /** What each slot draws, or null for an empty slot. */
  readonly held: readonly [T | null, T | null];
  /** The slot in sight; the other is the standby. */
  readonly shown: SlotIndex;
  /**
   * The standby holds what a swap has just taken out of sight, until it is
   * dropped after the next paint; otherwise it is empty or holds something
   * drawn ahead.
   */
  readonly leaving: boolean;
}

const NO_SLOTS: StandbySlots<never> = { held: [null, null], shown: 0, leaving: false };

const other = (slot: SlotIndex): SlotIndex => (slot === 0 ? 1 : 0);

/** `slots` with `slot` holding `thing`, or the same object when it already holds it. */
function withHeld<T>(slots: StandbySlots<T>, slot: SlotIndex, thing: T | null, same: (a: T, b: T) => boolean): StandbySlots<T> {
  const now = slots.held[slot] ?? null;
  if (thing === null ? now === null : now !== null && same(now, thing)) return slots;
  const held: [T | null, T | null] = [...slots.held];
  held[slot] = thing;
  // A standby given something else (or nothing) no longer holds what was left behind.
  return { ...slots, held, leaving: slots.leaving && slot === slots.shown };
}

/**
 * The slots once `selected` is shown and `resting` (what the pointer rests
 * on, if anything) stands by. The selected thing is the standby's when it
 * holds it (a swap); otherwise the shown slot draws it in place, as a single
 * slot would. Answers `slots` itself when nothing changes.
 */
export function placeInSlots<T>(slots: StandbySlots<T>, selected: T, resting: T | null, same: (a: T, b: T) => boolean): StandbySlots<T> {
  let next = slots;
  const standby = other(next.shown);
  const waiting = next.held[standby] ?? null;
  if (waiting !== null && same(waiting, selected)) next = { ...next, shown: standby, leaving: next.held[next.shown] !== null };
  else next = withHeld(next, next.shown, selected, same);
  if (resting !== null && !same(resting, selected)) next = withHeld(next, other(next.shown), resting, same);
  return next;
}

/** The slots with the standby emptied. */
export function dropStandby<T>(slots: StandbySlots<T>): StandbySlots<T> {
  const dropped = withHeld(slots, other(slots.shown), null, () => false);
  return dropped.leaving ? { ...dropped, leaving: false } : dropped;
}

/**
 * The slots of a component that shows `selected` and may hold `standby` out
 * of sight: a thing stands by, null empties the standby, undefined keeps
 * what stands by as it is. After a swap, what was left out of sight goes once
 * the new one is on screen (coming back to it starts it afresh, as it always
 * has).
 */
export function useStandbySlots<T>(selected: T, standby: T | null | undefined, same: (a: T, b: T) => boolean): StandbySlots<T> {
  const [slots, setSlots] = useState<StandbySlots<T>>(NO_SLOTS);
  let placed = placeInSlots(slots, selected, standby ?? null, same);
  if (standby === null && !placed.leaving) placed = dropStandby(placed);
  if (placed !== slots) setSlots(placed);

  const swaps = useRef(placed.shown);
  useEffect(() => {
    if (swaps.current === placed.shown) return;
    swaps.current = placed.shown;
    let live = true;
    void afterNextPaint().then(() => {
      if (live) startTransition(() => setSlots(dropStandby));
    });
    return () => {
      live = false;
    };
  }, [placed.shown]);
  return placed;
}
