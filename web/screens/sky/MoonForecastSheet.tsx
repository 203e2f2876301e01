import type { DayKey } from "../../calendar-core/dayKey";
import { moonForecast } from "../../astronomy/moonOfDay";
import { deviceTimeZone } from "../../astronomy/timeZones";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { SimpleSheet } from "./SimpleSheet";
import { moonAgeLine, moonShortDate } from "./skyText";

/** Days listed after the opened day. */
export const MOON_FORECAST_DAYS = 14;

export function MoonForecastSheet({ date, onClose }: { readonly date: DayKey; readonly onClose: () => void }) {
  const { language } = useSettings();
  return (
    <SimpleSheet title={translate(language, "MoonStrings.title")} onClose={onClose}>
      <ul className="sky-cities">
        {moonForecast(date, MOON_FORECAST_DAYS, deviceTimeZone()).map((day) => (
          <li key={day.date} className="sky-city">
            <b>{moonShortDate(language, day.date)}</b>
            <span>{translate(language, `MoonStrings.shapeName.${day.shape}`)}</span>
            <small>{moonAgeLine(language, day)}</small>
          </li>
        ))}
      </ul>
    </SimpleSheet>
  );
}
