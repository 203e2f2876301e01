/**
 * Requests to the service. Each one gives up after `SERVICE_TIMEOUT_MS`, the
 * answer's body included, and then fails as a network failure does, so a
 * screen shows its retry link instead of waiting for ever on a dead socket.
 */

export const SERVICE_TIMEOUT_MS = 20_000;

/** Fetches `url` and reads the answer with `read`, both within the time-out. */
export async function fetchFromService<T>(
  url: string,
  init: RequestInit,
  read: (response: Response) => Promise<T>,
): Promise<T> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expired = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      controller.abort();
      // A TypeError, like the platform's own network failures.
      reject(new TypeError(`${url}: no answer within ${SERVICE_TIMEOUT_MS / 1000} s`));
    }, SERVICE_TIMEOUT_MS);
  });
  try {
    return await Promise.race([fetch(url, { ...init, signal: controller.signal }).then(read), expired]);
  } finally {
    clearTimeout(timer);
  }
}
