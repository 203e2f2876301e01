import { useEffect } from "react";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";

/** How often the calendar asks again while it has no almanac data to show. */
export const PACK_RETRY_INTERVAL_MS = 30_000;

/**
 * What stands in place of the calendar while its almanac data cannot be
 * opened: what happened, in the UI language, above the retry link. It also
 * retries by itself every 30 seconds and whenever the window comes back to the
 * front, and goes away (ending both) once the data opens.
 */
export function PackUnavailable({ language, onRetry }: { language: UiLanguage; onRetry: () => void }) {
  useEffect(() => {
    const timer = window.setInterval(onRetry, PACK_RETRY_INTERVAL_MS);
    const onVisible = () => {
      if (document.visibilityState === "visible") onRetry();
    };
    window.addEventListener("focus", onRetry);
    document.addEventListener("visibilitychange", onVisible);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener("focus", onRetry);
      document.removeEventListener("visibilitychange", onVisible);
    };
  }, [onRetry]);

  return (
    <section className="page">
      <p className="pack-unavailable" role="status">
        {translate(language, "DayUnavailableStrings.noData")}
      </p>
      <p className="meta">
        <button type="button" className="link" onClick={onRetry}>
          {translate(language, "DayUnavailableStrings.retry")}
        </button>
      </p>
    </section>
  );
}
