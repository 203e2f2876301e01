/**
 * One JSON request to the account service, with the sign-in token when asked:
 * the answer's JSON, or an `AccountError` with the key of the failure.
 */
import { fetchFromService } from "../calendar-core/serviceFetch";
import { isJsonObject } from "../shared/isJsonObject";
import { AccountError, NETWORK_FAILURE, failureKeyFor } from "./accountError";
import { getAccountState, setAccountState } from "./accountState";

export const accountApiBase = `${__SERVICE_URL__}/api/v1/account`;

export interface AccountRequestOptions {
  /** Any JSON value; sent as the body with "Content-Type: application/json". */
  readonly body?: unknown;
  /** Send "Authorization: Account <token>" while a token is held. */
  readonly auth?: boolean;
  /** Else POST with a body, GET without. */
  readonly method?: string;
}

interface RawAnswer {
  readonly ok: boolean;
  readonly status: number;
  readonly text: string;
}

/**
 * Sends the request with the given token (null: none). A 401 to an
 * authenticated request signs out only while that token is still the
 * current one, so a late answer never ends a newer sign-in.
 */
export async function requestWithToken(
  path: string,
  options: AccountRequestOptions,
  token: string | null,
): Promise<unknown> {
  const headers: Record<string, string> = {};
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.auth && token !== null) headers.Authorization = `Account ${token}`;
  const init: RequestInit = {
    method: options.method ?? (options.body !== undefined ? "POST" : "GET"),
    headers,
    credentials: "omit",
    ...(options.body !== undefined ? { body: JSON.stringify(options.body) } : {}),
  };
  let answer: RawAnswer;
  try {
    answer = await fetchFromService(`${accountApiBase}${path}`, init, async (response) => ({
      ok: response.ok,
      status: response.status,
      text: await response.text(),
    }));
  } catch {
    throw new AccountError(NETWORK_FAILURE);
  }
  // A 2xx body that is no JSON fails plainly: callers show "other".
  if (answer.ok) return JSON.parse(answer.text) as unknown;

  let detail = "";
  try {
    const body: unknown = JSON.parse(answer.text);
    if (isJsonObject(body) && typeof body.detail === "string") detail = body.detail;
  } catch {
    // An unreadable error body has no detail.
  }
  if (answer.status === 401 && options.auth && token !== null && getAccountState().token === token) {
    setAccountState({ token: null, me: null });
  }
  throw new AccountError(failureKeyFor(answer.status, detail), { status: answer.status, detail });
}

/** One request with the current token (when `auth` is set). */
export function accountRequest(path: string, options: AccountRequestOptions = {}): Promise<unknown> {
  return requestWithToken(path, options, options.auth ? getAccountState().token : null);
}
