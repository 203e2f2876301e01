/** The calendar's almanac pack for the UI language and region, with a retry. */
import { useCallback, useEffect, useState } from "react";
import type { DataPack } from "../../calendar-core/dataPack";
import { openDataPack, openedDataPack } from "../../calendar-core/dataPackRuntime";
import type { UiLanguage } from "../../words/languages";
import type { RegionKey } from "../../words/valueLists";

export interface CalendarPack {
  /** The last pack opened; the previous one stays in use while a new one opens. */
  readonly pack: DataPack | null;
  /**
   * The last opening for this language and region failed and none has
   * succeeded since. A new language or region clears it; a retry does not
   * until it succeeds, so the screen does not flash between attempts.
   */
  readonly failed: boolean;
  readonly retry: () => void;
}

export function useDataPack(
  language: UiLanguage,
  region: RegionKey,
  open: (language: UiLanguage, region: RegionKey) => Promise<DataPack> = openDataPack,
  // What `open` has already opened: the screen drawn again finds its pack in its first render.
  opened: (language: UiLanguage, region: RegionKey) => DataPack | undefined = open === openDataPack
    ? openedDataPack
    : () => undefined,
): CalendarPack {
  const [pack, setPack] = useState<DataPack | null>(() => opened(language, region) ?? null);
  const [retries, setRetries] = useState(0);
  // The pair whose last opening failed.
  const [failedPair, setFailedPair] = useState<string | null>(null);
  const pair = `${language}/${region}`;

  useEffect(() => {
    let current = true;
    open(language, region).then(
      (opened) => {
        if (!current) return;
        setPack(opened);
        setFailedPair(null);
      },
      () => current && setFailedPair(pair),
    );
    return () => {
      current = false;
    };
  }, [language, region, pair, retries, open]);

  const retry = useCallback(() => setRetries((n) => n + 1), []);
  return { pack: opened(language, region) ?? pack, failed: failedPair === pair, retry };
}
