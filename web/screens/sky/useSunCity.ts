import { defaultCityForRegion, findCity, type City } from "../../astronomy/cities";
import { holidayRegionFor } from "../../holidays/holidayRegionNames";
import type { AppSettings } from "../../settings/appSettings";
import { useSettings } from "../../settings/settingsStore";

type CitySettings = Pick<AppSettings, "sunCity" | "region" | "overseasCountry">;

/** The city of the user's region: the first row of the city picker and the fallback of the sun city. */
export function regionDefaultCity(settings: Pick<AppSettings, "region" | "overseasCountry">): City {
  return defaultCityForRegion(holidayRegionFor(settings.region, settings.overseasCountry));
}

/** The chosen sun city, or the region's city when none is chosen or the key names no city. */
export function sunCityFor(settings: CitySettings): City {
  return (settings.sunCity !== null && findCity(settings.sunCity)) || regionDefaultCity(settings);
}

/** The sun city, followed through every settings change. */
export function useSunCity(): City {
  return sunCityFor(useSettings());
}
