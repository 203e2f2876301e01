/** The cities offered for sun times, the default city of each holiday region, and a city's sun times. */
import { parseDayKey, type DayKey } from "../calendar-core/dayKey";
import { sunTimes, type SunTimes } from "./sunTimes";
import { zonedWallTimeToUtc, zoneOffsetMinutes } from "./timeZones";

export interface City {
  readonly key: string;
  /** Degrees, north positive. */
  readonly latitude: number;
  /** Degrees, east positive. */
  readonly longitude: number;
  /** IANA zone name. */
  readonly timeZoneID: string;
}

/** In the order of the city picker (after the default city). */
export const CITIES: readonly City[] = [
  { key: "taipei", latitude: 25.033, longitude: 121.565, timeZoneID: "Asia/Taipei" },
  { key: "kaohsiung", latitude: 22.627, longitude: 120.302, timeZoneID: "Asia/Taipei" },
  { key: "hongkong", latitude: 22.302, longitude: 114.177, timeZoneID: "Asia/Hong_Kong" },
  { key: "macau", latitude: 22.199, longitude: 113.544, timeZoneID: "Asia/Macau" },
  { key: "singapore", latitude: 1.352, longitude: 103.82, timeZoneID: "Asia/Singapore" },
  { key: "kualalumpur", latitude: 3.139, longitude: 101.687, timeZoneID: "Asia/Kuala_Lumpur" },
  { key: "beijing", latitude: 39.904, longitude: 116.407, timeZoneID: "Asia/Shanghai" },
  { key: "shanghai", latitude: 31.23, longitude: 121.474, timeZoneID: "Asia/Shanghai" },
  { key: "tokyo", latitude: 35.682, longitude: 139.692, timeZoneID: "Asia/Tokyo" },
  { key: "osaka", latitude: 34.694, longitude: 135.502, timeZoneID: "Asia/Tokyo" },
  { key: "seoul", latitude: 37.566, longitude: 126.978, timeZoneID: "Asia/Seoul" },
  { key: "busan", latitude: 35.18, longitude: 129.075, timeZoneID: "Asia/Seoul" },
  { key: "newyork", latitude: 40.713, longitude: -74.006, timeZoneID: "America/New_York" },
  { key: "losangeles", latitude: 34.052, longitude: -118.244, timeZoneID: "America/Los_Angeles" },
  { key: "toronto", latitude: 43.653, longitude: -79.383, timeZoneID: "America/Toronto" },
  { key: "vancouver", latitude: 49.283, longitude: -123.121, timeZoneID: "America/Vancouver" },
  { key: "london", latitude: 51.507, longitude: -0.128, timeZoneID: "Europe/London" },
  { key: "berlin", latitude: 52.52, longitude: 13.405, timeZoneID: "Europe/Berlin" },
  { key: "paris", latitude: 48.857, longitude: 2.352, timeZoneID: "Europe/Paris" },
  { key: "madrid", latitude: 40.417, longitude: -3.704, timeZoneID: "Europe/Madrid" },
  { key: "lisbon", latitude: 38.722, longitude: -9.139, timeZoneID: "Europe/Lisbon" },
];

/** The current city plus at most nine added cities. */
export const CITY_LIMIT = 10;

const DEFAULT_CITY_KEYS: Readonly<Record<string, string>> = {
  TW: "taipei",
  HK: "hongkong",
  MO: "macau",
  SG: "singapore",
  MY: "kualalumpur",
  CN: "beijing",
  JP: "tokyo",
  KR: "seoul",
  US: "newyork",
  CA: "toronto",
  GB: "london",
  DE: "berlin",
  FR: "paris",
  ES: "madrid",
  PT: "lisbon",
};

/** The city of any region without one of its own. */
const FALLBACK_CITY: City = CITIES.find((city) => city.key === "newyork")!;

export type CitySunTimes = SunTimes & {
  readonly cityKey: string;
  readonly date: DayKey;
  /** The city's offset from UTC at its local noon of that day, minutes east. */
  readonly utcOffsetMinutes: number;
};

export function findCity(key: string): City | undefined {
  return CITIES.find((city) => city.key === key);
}

/** The city of a holiday region code; New York for any other code or none. */
export function defaultCityForRegion(holidayRegionCode: string | null | undefined): City {
  const key = holidayRegionCode && Object.hasOwn(DEFAULT_CITY_KEYS, holidayRegionCode) ? DEFAULT_CITY_KEYS[holidayRegionCode] : undefined;
  return (key && findCity(key)) || FALLBACK_CITY;
}

/** Minutes east of UTC at local noon of the day in the city's zone. */
export function cityUtcOffset(city: City, dayKey: DayKey): number {
  const [year, month, day] = parseDayKey(dayKey);
  return zoneOffsetMinutes(city.timeZoneID, zonedWallTimeToUtc(city.timeZoneID, year, month, day, 12));
}

/** Sun times in the city's own zone, whatever the device's zone. */
export function citySunTimes(city: City, dayKey: DayKey): CitySunTimes {
  const [year, month, day] = parseDayKey(dayKey);
  const offset = cityUtcOffset(city, dayKey);
  return { ...sunTimes(year, month, day, city.latitude, city.longitude, offset), cityKey: city.key, date: dayKey, utcOffsetMinutes: offset };
}

/** The sun times of the first nine added cities, in list order. */
export function savedCitySunTimes(cities: readonly City[], dayKey: DayKey): CitySunTimes[] {
  return cities.slice(0, CITY_LIMIT - 1).map((city) => citySunTimes(city, dayKey));
}
