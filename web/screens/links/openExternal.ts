import { callHost } from "../../desktop/callHost";

/**
 * Hands an outside address (https page, mailto link) to the system through the
 * host, which opens it only when its allow-list admits it. A refusal or any
 * other failure is swallowed: there is nothing the caller could show.
 */
export async function openExternal(address: string): Promise<void> {
  try {
    await callHost("plugin:opener|open_url", { url: address });
  } catch {
    // Refused or not inside the host: nothing opens, nothing is shown.
  }
}
