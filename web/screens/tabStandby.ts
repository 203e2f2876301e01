/**
 * The tab whose screen stands by: once the pointer has rested a moment on
 * the button of a tab drawn on rest, that tab's screen is drawn out of sight
 * (see TabScreens), as a transition, which yields to any input; the click
 * then only brings it into sight. A click with no rest before it, a key, a
 * press or a touch, or a pointer that leaves the button draws the screen on
 * opening, as before.
 */
import { startTransition, useState, type PointerEvent } from "react";
import { usePointerRest } from "./pointerRest";
import { scheduleScreenDrawnAhead } from "./scheduleScreenAhead";
import { DRAWN_ON_REST, type TabId } from "./tabs";

export interface TabStandby {
  /** The tab the pointer rests on, when its screen is to stand by; null otherwise. */
  readonly tab: TabId | null;
  /** The tab buttons' pointer handlers. */
  readonly onPointerMove: (tab: TabId, event: PointerEvent) => void;
  readonly onPointerLeave: () => void;
}

export function useTabStandby(): TabStandby {
  const [tab, setTab] = useState<TabId | null>(null);
  const rest = usePointerRest(setTab);
  // A press or a touch opens at once: there is nothing to rest on. Nor before the Events screen has been
  // drawn ahead once: until then the page's first seconds (its records' order among them) are still under
  // way, and a rest would add a whole screen's drawing to them, where a click draws it in place as before.
  const onPointerMove = (over: TabId, event: PointerEvent) =>
    rest(event.buttons !== 0 || event.pointerType === "touch" || !DRAWN_ON_REST.includes(over) || !scheduleScreenDrawnAhead() ? null : over);
  const onPointerLeave = () => {
    rest(null);
    startTransition(() => setTab(null));
  };
  return { tab, onPointerMove, onPointerLeave };
}
