/**
 * The sign-in state: the token and the signed-in account's profile, one value
 * in memory with listeners.
 *
 * Where the token is kept: inside the desktop host, in the desktop's secret
 * store (a bearer token must not sit in plain web storage), and local storage
 * under ACCOUNT_KEY holds only {"cachedAt", "tokenIn": "secret-store"}; in a
 * plain browser, local storage holds {"token", "cachedAt"}. The key exists
 * only while signed in. When the secret store refuses, the token is kept in
 * memory for this run only and the state says so.
 */
import { callHost } from "../desktop/callHost";
import { isDesktopHost } from "../desktop/isDesktopHost";
import { createStore, useStore } from "../shared/store";
import { isJsonObject } from "../shared/isJsonObject";

export const ACCOUNT_KEY = "tidewell.account.v1";
const IN_SECRET_STORE = "secret-store";

/** The service's account object, kept whole; the program reads its "email". */
export type AccountProfile = Readonly<Record<string, unknown>> & { readonly email?: unknown };

/** Where the token of this state lives: "memory" means for this run only. */
export type TokenKeeping = "secret-store" | "local-storage" | "memory";

export interface AccountState {
  readonly token: string | null;
  readonly me: AccountProfile | null;
  /** Where a held token is kept; null while signed out. */
  readonly keptIn: TokenKeeping | null;
  /** Inside the host at start: the secret store has not answered yet. */
  readonly restoring: boolean;
}

export const SIGNED_OUT: AccountState = { token: null, me: null, keptIn: null, restoring: false };

function readStored(): Record<string, unknown> | null {
  try {
    const text = localStorage.getItem(ACCOUNT_KEY);
    if (text === null) return null;
    const parsed: unknown = JSON.parse(text);
    return isJsonObject(parsed) ? { ...parsed } : null;
  } catch {
    return null;
  }
}

function writeStored(value: Record<string, unknown> | null): void {
  try {
    if (value === null) localStorage.removeItem(ACCOUNT_KEY);
    else localStorage.setItem(ACCOUNT_KEY, JSON.stringify(value));
  } catch {
    // Storage full or unavailable: the state in memory stands.
  }
}

const cachedAt = () => new Date().toISOString();

/**
 * The state at start. In a plain browser, {token, me: null} when the stored
 * record has a non-empty "token", else signed out. Inside the host a record
 * that names the secret store gives a restoring state until
 * `restoreAccountToken` has asked the store.
 */
export function loadAccountState(): AccountState {
  const stored = readStored();
  if (isDesktopHost) return stored?.tokenIn === IN_SECRET_STORE ? { ...SIGNED_OUT, restoring: true } : SIGNED_OUT;
  const token = stored && typeof stored.token === "string" && stored.token !== "" ? stored.token : null;
  return token ? { token, me: null, keptIn: "local-storage", restoring: false } : SIGNED_OUT;
}

const accountStore = createStore<AccountState>(loadAccountState());

/** The current state, for code outside components. */
export const getAccountState = accountStore.get;

/** A screen's subscription to the sign-in state. */
export function useAccount(): AccountState {
  return useStore(accountStore);
}

// Secret-store calls run one after another, so a sign-out's "delete" can
// never finish before the "set" of the sign-in it ends.
let secretQueue: Promise<unknown> = Promise.resolve();
function inTurn<T>(call: () => Promise<T>): Promise<T> {
  const result = secretQueue.then(call, call);
  secretQueue = result.catch(() => undefined);
  return result;
}

function keepInSecretStore(token: string): void {
  void inTurn(() => callHost("plugin:secret|set", { token })).then(
    () => {
      if (accountStore.get().token === token) writeStored({ cachedAt: cachedAt(), tokenIn: IN_SECRET_STORE });
    },
    () => {
      // The store refused: the token lives in memory for this run only.
      const current = accountStore.get();
      if (current.token !== token) return;
      writeStored(null);
      accountStore.set({ ...current, keptIn: "memory" });
    },
  );
}

/**
 * Replaces the state and tells every listener. With a token it is kept (see
 * above); without one the stored key is removed and, inside the host, the
 * secret store's item deleted. Storage failures never reach the caller.
 */
export function setAccountState(state: Pick<AccountState, "token" | "me">): void {
  const previous = accountStore.get();
  const { token, me } = state;
  if (token === null) {
    writeStored(null);
    if (isDesktopHost && (previous.token !== null || previous.restoring))
      void inTurn(() => callHost("plugin:secret|delete")).catch(() => {});
    accountStore.set(SIGNED_OUT);
    return;
  }
  if (!isDesktopHost) {
    writeStored({ token, cachedAt: cachedAt() });
    accountStore.set({ token, me, keptIn: "local-storage", restoring: false });
    return;
  }
  // The same token again (a refreshed profile) stays where it is kept.
  const keptAlready = previous.token === token && previous.keptIn !== null;
  accountStore.set({ token, me, keptIn: keptAlready ? previous.keptIn : "secret-store", restoring: false });
  if (!keptAlready) keepInSecretStore(token);
}

/**
 * Inside the host: asks the secret store for the token that a previous run
 * kept there. No item means signed out (the stale key is removed); a store
 * that cannot answer leaves this run signed out and the key in place.
 */
export async function restoreAccountToken(): Promise<void> {
  if (!isDesktopHost || !accountStore.get().restoring) return;
  let found: unknown;
  try {
    found = await inTurn(() => callHost("plugin:secret|get"));
  } catch {
    if (accountStore.get().restoring) accountStore.set(SIGNED_OUT);
    return;
  }
  if (!accountStore.get().restoring) return; // a sign-in or sign-out came first
  if (typeof found === "string" && found !== "") {
    accountStore.set({ token: found, me: null, keptIn: "secret-store", restoring: false });
  } else {
    writeStored(null);
    accountStore.set(SIGNED_OUT);
  }
}

/** Subscribes to state changes (the shell's sync triggers); returns the unsubscribe. */
export const subscribeAccount = accountStore.subscribe;
