/** The extra holiday regions as pills: a chosen one removes itself, another is added. */
import { regionName } from "../../holidays/holidayRegionNames";
import type { HolidayRegion } from "../../holidays/holidayRegions";
import type { UiLanguage } from "../../words/languages";
import { updateSettings } from "../../settings/settingsStore";
import {
  countedExtraRegions,
  extraRegionChoices,
  MAX_EXTRA_HOLIDAY_REGIONS,
  toggleExtraRegion,
} from "./extraHolidayRegions";

export function ExtraRegionPills({
  language,
  stored,
  primary,
}: {
  language: UiLanguage;
  stored: readonly string[];
  primary: HolidayRegion | undefined;
}) {
  const full = countedExtraRegions(stored, primary) >= MAX_EXTRA_HOLIDAY_REGIONS;
  return (
    <div className="pill-row">
      {extraRegionChoices(primary).map((code) => {
        const on = stored.includes(code);
        return (
          <button
            key={code}
            type="button"
            className={on ? "pill-btn on" : "pill-btn"}
            aria-pressed={on}
            disabled={!on && full}
            onClick={() => updateSettings({ extraHolidayRegions: toggleExtraRegion(stored, code, primary) })}
          >
            {regionName(language, code)}
          </button>
        );
      })}
    </div>
  );
}
