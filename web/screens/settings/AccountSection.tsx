import type { UiLanguage } from "../../settings/languages";

/** The account and sync section's place on the settings page; the account work fills it. */
export function AccountSection(_: { language: UiLanguage }) {
  return null;
}
