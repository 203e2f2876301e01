/**
 * The bridge object that the desktop host places in its own pages before the
 * page's script runs (tests/e2e/fakeHost.ts puts the same shape into browser
 * journeys).
 */

/** The global under which the host injects its bridge. */
export const BRIDGE_GLOBAL = "__TIDEWELL_BRIDGE__";

/** Request headers of the byte-carrying calls ("path", "options"). */
export interface HostCallOptions {
  readonly headers?: Readonly<Record<string, string>>;
}

/** What a subscribed handler receives: the event, the subscription's id and the payload. */
export interface HostEvent<T = unknown> {
  readonly event: string;
  readonly id: number;
  readonly payload: T;
}

export interface HostBridge {
  /** One call: resolves with the host's JSON reply, rejects with its error text. */
  invoke(command: string, args?: Record<string, unknown> | Uint8Array, options?: HostCallOptions): Promise<unknown>;
  /** Registers a page callback and gives its numeric id. */
  transformCallback(handler: (message: HostEvent) => void): number;
  unregisterCallback(id: number): void;
  /** How the host hands an event to a callback. */
  runCallback(id: number, message: HostEvent): void;
}

/** The bridge of this page, if a desktop host put one there. */
export function findHostBridge(): HostBridge | undefined {
  const candidate: unknown = (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL];
  return typeof candidate === "object" && candidate !== null && "invoke" in candidate
    ? (candidate as HostBridge)
    : undefined;
}
