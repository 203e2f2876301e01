/**
 * Failures of the account service as catalog keys: every failure that the
 * account client detects is an `AccountError` whose message and `key` are the
 * key of the text to show.
 */

export type AccountFailureKey = `AccountStrings.failure.${string}`;

export class AccountError extends Error {
  readonly key: AccountFailureKey;
  /** The error answer's status and "detail" ("" when it had none); absent when no answer came. */
  readonly status: number | undefined;
  readonly detail: string | undefined;
  constructor(key: AccountFailureKey, answer?: { readonly status: number; readonly detail: string }) {
    super(key);
    this.name = "AccountError";
    this.key = key;
    this.status = answer?.status;
    this.detail = answer?.detail;
  }
}

/** The service's error code (an answer's "detail") → the name of the failure in the catalog. */
export const accountFailureKeys: Readonly<Record<string, string>> = {
  invalid_credentials: "invalidCredentials",
  code_required: "codeRequired",
  invalid_code: "invalidCode",
  locked: "locked",
  too_many_codes: "tooManyCodes",
  disabled: "disabled",
  exists: "exists",
  invalid_email: "invalidEmail",
  mail_unavailable: "mailUnavailable",
  unauthorized: "unauthorized",
  quota_exceeded: "quota",
  item_too_large: "quota",
};

export const NETWORK_FAILURE: AccountFailureKey = "AccountStrings.failure.network";
export const OTHER_FAILURE: AccountFailureKey = "AccountStrings.failure.other";

/** The key of an error answer: its status and its "detail" ("" when it has none). */
export function failureKeyFor(status: number, detail: string): AccountFailureKey {
  if (detail.startsWith("password_")) return "AccountStrings.failure.password";
  const name = Object.hasOwn(accountFailureKeys, detail) ? accountFailureKeys[detail] : undefined;
  if (name !== undefined) return `AccountStrings.failure.${name}`;
  return status >= 500 ? "AccountStrings.failure.server" : OTHER_FAILURE;
}

/** The key to show for any failure: an `AccountError`'s own, else "other". */
export function failureKeyOf(error: unknown): AccountFailureKey {
  return error instanceof AccountError ? error.key : OTHER_FAILURE;
}
