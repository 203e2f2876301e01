import { useState } from "react";
import type { DayKey } from "../../calendar-core/dayKey";
import { CITY_LIMIT, citySunTimes, findCity, savedCitySunTimes, type City, type CitySunTimes } from "../../astronomy/cities";
import { deviceTimeZone } from "../../astronomy/timeZones";
import type { UiLanguage } from "../../words/languages";
import { getSettings, updateSettings, useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { cityOffsetTag, deviceOffsetAtNoon } from "./cityOffsetTag";
import { CityPicker } from "./CityPicker";
import { SimpleSheet } from "./SimpleSheet";
import { cityName } from "./skyText";
import { SunLines } from "./SunLines";
import { useSunCity } from "./useSunCity";

/** Cities that can be added besides the current one. */
const ADDED_LIMIT = CITY_LIMIT - 1;

function CityRow({ language, times, deviceOffset }: { language: UiLanguage; times: CitySunTimes; deviceOffset: number }) {
  const tag = cityOffsetTag(times.utcOffsetMinutes, deviceOffset);
  return (
    <li className="sky-city">
      <b>{cityName(language, times.cityKey)}</b>
      <SunLines language={language} times={times} line={{ as: "span" }} daylight={{ as: "small" }} />
      {tag && <small>{translate(language, "SunTimesStrings.offsetTag", tag)}</small>}
    </li>
  );
}

/** Sun times of the sun city and of the cities the user added. */
export function SunTimesSheet({ date, onClose }: { readonly date: DayKey; readonly onClose: () => void }) {
  const { language, savedCities } = useSettings();
  const current = useSunCity();
  const [picking, setPicking] = useState(false);

  const added = savedCities
    .filter((key) => key !== current.key)
    .map(findCity)
    .filter((city): city is City => city !== undefined);
  const deviceOffset = deviceOffsetAtNoon(date, deviceTimeZone());
  const row = (times: CitySunTimes, i: number) => (
    <CityRow key={`${times.cityKey}-${i}`} language={language} times={times} deviceOffset={deviceOffset} />
  );

  return (
    <SimpleSheet title={translate(language, "SunTimesStrings.title")} onClose={onClose}>
      <h3 className="group-title">{translate(language, "SunTimesStrings.currentSectionTitle")}</h3>
      <ul className="sky-cities">{row(citySunTimes(current, date), 0)}</ul>
      <h3 className="group-title">{translate(language, "SunTimesStrings.addedSectionTitle")}</h3>
      {added.length === 0 ? (
        <p className="footnote">{translate(language, "SunTimesStrings.emptyAdded")}</p>
      ) : (
        <ul className="sky-cities">{savedCitySunTimes(added, date).map(row)}</ul>
      )}
      {added.length < ADDED_LIMIT ? (
        <button type="button" className="link sky-link" onClick={() => setPicking(true)}>
          ＋ {translate(language, "SunTimesStrings.addCity")}
        </button>
      ) : (
        <p className="footnote">{translate(language, "SunTimesStrings.limitReached", { n: ADDED_LIMIT })}</p>
      )}
      {added.length > 0 && (
        <ul className="chips">
          {added.map((city, i) => (
            <li key={`${city.key}-${i}`}>
              <button
                type="button"
                className="link"
                onClick={() => updateSettings({ savedCities: getSettings().savedCities.filter((key) => key !== city.key) })}
              >
                {cityName(language, city.key)} ✕
              </button>
            </li>
          ))}
        </ul>
      )}
      {picking && (
        <CityPicker
          exclude={[current.key, ...added.map((city) => city.key)]}
          onPick={(key) => {
            updateSettings({ savedCities: [...getSettings().savedCities, key] });
            setPicking(false);
          }}
          onClose={() => setPicking(false)}
        />
      )}
    </SimpleSheet>
  );
}
