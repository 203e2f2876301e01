/** Today's key for a screen that stays open across midnight. */
import { useEffect, useState } from "react";
import { todayString, type DayKey } from "../calendar-core/dayKey";

/** Milliseconds from `now` to the next local midnight, a moment past it so the new day has begun. */
function untilNextMidnight(now: Date): number {
  const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return next.getTime() - now.getTime() + 50;
}

/**
 * Read again at local midnight, and whenever the window is shown or gains
 * focus (a suspended machine misses its timer, and a window brought back from
 * the tray need not take focus); the screen draws again only when the day
 * actually changed.
 */
export function useToday(): DayKey {
  const [today, setToday] = useState(todayString);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const refresh = () => {
      setToday(todayString());
      clearTimeout(timer);
      timer = setTimeout(refresh, untilNextMidnight(new Date()));
    };
    const refreshWhenShown = () => {
      if (document.visibilityState === "visible") refresh();
    };
    refresh();
    window.addEventListener("focus", refresh);
    document.addEventListener("visibilitychange", refreshWhenShown);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("focus", refresh);
      document.removeEventListener("visibilitychange", refreshWhenShown);
    };
  }, []);
  return today;
}
