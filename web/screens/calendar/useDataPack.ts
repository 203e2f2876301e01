/** The calendar's almanac pack for the UI language and region, with a retry. */
import { useCallback, useEffect, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { openDataPack } from "../../calendar-core/dataPackRuntime";
import type { UiLanguage } from "../../settings/languages";
import type { RegionKey } from "../../settings/valueLists";

export interface CalendarPack {
  /** The last pack opened; the previous one stays in use while a new one opens. */
  readonly pack: DataPack | null;
  /** The current opening failed; a new language, region or retry clears it. */
  readonly failed: boolean;
  readonly retry: () => void;
}

export function useDataPack(
  language: UiLanguage,
  region: RegionKey,
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack> = openDataPack,
): CalendarPack {
  const [pack, setPack] = useState<DataPack | null>(null);
  const [retries, setRetries] = useState(0);
  // Which opening failed: a later opening is not failed until it fails itself.
  const [failedAttempt, setFailedAttempt] = useState<string | null>(null);
  const attempt = `${language}/${region}/${retries}`;

  useEffect(() => {
    let current = true;
    open(language, region).then(
      (opened) => current && setPack(opened),
      () => current && setFailedAttempt(attempt),
    );
    return () => {
      current = false;
    };
  }, [language, region, attempt, open]);

  const retry = useCallback(() => setRetries((n) => n + 1), []);
  return { pack, failed: failedAttempt === attempt, retry };
}
