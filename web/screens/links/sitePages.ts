/** Addresses of the web site and the support mail. */
import type { UiLanguage } from "../../words/languages";
import { SITE_HOST, SUPPORT_ADDRESS } from "./hostLinks";

export { SUPPORT_ADDRESS };

/** The web site's origin; its host is the one the host's opener admits. */
export const SITE_ORIGIN = `https://${SITE_HOST}`;

export type SitePage = "privacy" | "accessibility";

/** A page of the web site in the UI language: origin/language/page/. */
export function sitePageUrl(language: UiLanguage, page: SitePage): string {
  return `${SITE_ORIGIN}/${language}/${page}/`;
}
