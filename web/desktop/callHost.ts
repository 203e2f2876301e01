import { findHostBridge, type HostCallOptions } from "./hostBridge";

/** The refusal when there is no host to call (a plain browser). */
export const NO_DESKTOP_HOST = "no desktop host";

/**
 * Sends one command to the host: resolves with its JSON reply, rejects with
 * its error text. The byte-carrying commands pass the bytes as `args` and
 * their arguments as request headers in `options`.
 */
export function callHost<T = unknown>(
  command: string,
  args: Record<string, unknown> | Uint8Array = {},
  options?: HostCallOptions,
): Promise<T> {
  const bridge = findHostBridge();
  if (!bridge) return Promise.reject(NO_DESKTOP_HOST);
  return bridge.invoke(command, args, options) as Promise<T>;
}
