/** The error report: a prepared mail to support with the facts needed to check a reported date. */
import type { DayKey } from "../../calendar-core/dayKey";
import { openDataPack } from "../../calendar-core/dataPackRuntime";
import { deviceTimeZone } from "../../astronomy/timeZones";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import type { RegionKey } from "../../words/valueLists";
import { callHost } from "../../desktop/callHost";
import { openExternal } from "./openExternal";
import { SUPPORT_ADDRESS } from "./sitePages";

/** The region as the report writes it; the overseas country is left out. */
export const regionCountryCodes: Readonly<Record<RegionKey, string>> = {
  taiwan: "TW",
  hongKong: "HK",
  macau: "MO",
  mainland: "CN",
  singapore: "SG",
  malaysia: "MY",
  japan: "JP",
  korea: "KR",
  overseas: "overseas",
};

/** The platform this build of the host runs on, named in the version line. */
export const HOST_PLATFORM = "Linux";

/** The report's fields in body order. */
const FEEDBACK_FIELDS = ["viewedDate", "timeZone", "region", "language", "version", "engineRange"] as const;
type FeedbackField = (typeof FEEDBACK_FIELDS)[number];

/** Written in place of a value that could not be found. */
const UNKNOWN = "?";

export interface FeedbackFacts {
  readonly viewedDate: DayKey;
  readonly timeZone: string;
  /** The host's version text, or null when the query failed. */
  readonly version: string | null;
  /** The pack's first and last year, or null when it could not be opened. */
  readonly engineRange: readonly [number, number] | null;
}

/** The report's mail link for the facts. */
export function feedbackMailLink(language: UiLanguage, region: RegionKey, facts: FeedbackFacts): string {
  const values: Readonly<Record<FeedbackField, string>> = {
    viewedDate: facts.viewedDate,
    timeZone: facts.timeZone,
    region: regionCountryCodes[region],
    language,
    version: `${facts.version ?? UNKNOWN} (${HOST_PLATFORM})`,
    engineRange: facts.engineRange ? `${facts.engineRange[0]}–${facts.engineRange[1]}` : UNKNOWN,
  };
  const lines = FEEDBACK_FIELDS.map(
    (field) => `${translate(language, `FeedbackComposer.fieldLabel.${field}`)}: ${values[field]}`,
  );
  const body = `${lines.join("\n")}\n\n`;
  const subject = translate(language, "FeedbackComposer.subject");
  // encodeURIComponent keeps exactly the letters, digits and - _ . ! ~ * ' ( ) and encodes UTF-8 bytes.
  return `mailto:${SUPPORT_ADDRESS}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}

export interface FeedbackDeps {
  readonly hostVersion: () => Promise<string>;
  readonly packYears: (language: UiLanguage, region: RegionKey) => Promise<readonly [number, number]>;
  readonly open: (address: string) => Promise<void>;
}

const defaultDeps: FeedbackDeps = {
  hostVersion: () => callHost<string>("plugin:app|version"),
  packYears: async (language, region) => {
    const pack = await openDataPack(language, region);
    return [pack.first, pack.last];
  },
  open: openExternal,
};

/**
 * Gathers the facts one after the other (neither failure stops the report)
 * and hands the mail link to the system; returns once it has.
 */
export async function composeFeedbackMail(
  language: UiLanguage,
  region: RegionKey,
  viewedDate: DayKey,
  deps: FeedbackDeps = defaultDeps,
): Promise<void> {
  const version = await deps.hostVersion().then(String, () => null);
  const engineRange = await deps.packYears(language, region).catch(() => null);
  const link = feedbackMailLink(language, region, {
    viewedDate,
    timeZone: deviceTimeZone(),
    version,
    engineRange,
  });
  await deps.open(link);
}
