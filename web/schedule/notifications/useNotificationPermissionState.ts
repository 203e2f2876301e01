/** A screen's view of the notification permission. */
import { useCallback, useEffect, useRef, useState } from "react";
import type { NotificationPermissionState } from "./notificationPermission";

export interface NotificationPermissionView {
  readonly permission: NotificationPermissionState;
  /** False until the first read answered; screens hold back permission hints until then. */
  readonly answered: boolean;
  /** Asks the user where the platform asks, and shows the answer. */
  readonly request: () => Promise<void>;
}

/**
 * "unavailable" until the first answer; read when the screen opens and again
 * whenever the window gains focus (the user may have changed it in the
 * system meanwhile). Only the newest read's answer is shown.
 */
export function useNotificationPermissionState(
  read: (ask: boolean) => Promise<NotificationPermissionState>,
): NotificationPermissionView {
  const [answer, setAnswer] = useState<NotificationPermissionState | null>(null);
  const latest = useRef(0);
  const mounted = useRef(true);

  const take = useCallback(
    async (ask: boolean) => {
      const reading = ++latest.current;
      const answer = await read(ask);
      if (mounted.current && reading === latest.current) setAnswer(answer);
    },
    [read],
  );

  useEffect(() => {
    mounted.current = true;
    const refresh = () => void take(false);
    refresh();
    window.addEventListener("focus", refresh);
    return () => {
      mounted.current = false;
      window.removeEventListener("focus", refresh);
    };
  }, [take]);

  const request = useCallback(() => take(true), [take]);
  return { permission: answer ?? "unavailable", answered: answer !== null, request };
}
