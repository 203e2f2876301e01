/**
 * The account service's calls. Every call but `signedIn` and `current` goes
 * through `accountRequest`; a successful sign-in or registration makes the
 * answer's token and account the state.
 */
import type { UiLanguage } from "../words/languages";
import { isJsonObject } from "../shared/isJsonObject";
import { AccountError, NETWORK_FAILURE } from "./accountError";
import { accountRequest, requestWithToken } from "./accountRequest";
import { getAccountState, setAccountState, type AccountProfile } from "./accountState";
import { deviceInfo } from "./deviceInfo";

export type CodePurpose = "register" | "reset";

/** Takes a sign-in answer {"token", "account"} into the state. */
function signedIn(answer: unknown): unknown {
  if (!isJsonObject(answer) || typeof answer.token !== "string" || answer.token === "" || !isJsonObject(answer.account))
    throw new Error("the sign-in answer has no token and account");
  setAccountState({ token: answer.token, me: answer.account as AccountProfile });
  return answer;
}

export const accountApi = {
  signedIn: (): boolean => getAccountState().token !== null,

  current: (): AccountProfile | null => getAccountState().me,

  sendCode: (email: string, purpose: CodePurpose, locale: UiLanguage): Promise<unknown> =>
    accountRequest("/code", { body: { email, purpose, locale } }),

  async register(email: string, code: string, password: string, locale: UiLanguage): Promise<unknown> {
    const body = { email, code, password, locale, ...deviceInfo() };
    return signedIn(await accountRequest("/register", { body }));
  },

  async login(email: string, password: string, code: string, locale: UiLanguage): Promise<unknown> {
    const body = { email, password, code, locale, ...deviceInfo() };
    return signedIn(await accountRequest("/login", { body }));
  },

  reset: (email: string, code: string, password: string): Promise<unknown> =>
    accountRequest("/reset", { body: { email, code, password } }),

  /**
   * Fetches the profile. Written back only while the token it was asked with
   * is still the current one; an unreachable service changes nothing and
   * reports nothing.
   */
  async refresh(): Promise<void> {
    const token = getAccountState().token;
    if (token === null) return;
    let me: unknown;
    try {
      me = await requestWithToken("/me", { auth: true }, token);
    } catch (error) {
      if (error instanceof AccountError && error.key === NETWORK_FAILURE) return;
      throw error;
    }
    if (!isJsonObject(me)) throw new Error("the profile is no object");
    if (getAccountState().token === token) setAccountState({ token, me: me as AccountProfile });
  },

  /**
   * Signs out at once, whatever the service answers: the state is cleared
   * first, then the old token is revoked on the service (failures ignored).
   */
  async signOut(): Promise<void> {
    const token = getAccountState().token;
    setAccountState({ token: null, me: null });
    if (token === null) return;
    try {
      await requestWithToken("/logout", { auth: true, method: "POST" }, token);
    } catch {
      // Signed out on this device all the same.
    }
  },
};
