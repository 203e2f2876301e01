import { callHost, NO_DESKTOP_HOST } from "./callHost";
import { findHostBridge, type HostEvent } from "./hostBridge";

/** Ends one subscription. */
export type HostUnsubscribe = () => Promise<void>;

/**
 * Subscribes `handler` to a host event (sent to any window or the whole
 * application) and resolves, once the host has taken the subscription, to the
 * operation that ends it: the handler leaves the page's registry first, so no
 * event reaches it after, then the host is told.
 */
export async function listenHostEvent<T = unknown>(
  event: string,
  handler: (message: HostEvent<T>) => void,
): Promise<HostUnsubscribe> {
  const bridge = findHostBridge();
  if (!bridge) throw NO_DESKTOP_HOST;
  const callbackId = bridge.transformCallback(handler as (message: HostEvent) => void);
  let eventId: number;
  try {
    eventId = await callHost<number>("plugin:event|listen", { event, target: { kind: "Any" }, handler: callbackId });
  } catch (error) {
    bridge.unregisterCallback(callbackId);
    throw error;
  }
  return async () => {
    bridge.unregisterCallback(callbackId);
    await callHost("plugin:event|unlisten", { event, eventId });
  };
}
