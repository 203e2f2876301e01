import { cityOffsetTag, deviceOffsetAtNoon } from "./cityOffsetTag";
import { sunCityFor } from "./useSunCity";
import { cityUtcOffset, findCity } from "../../astronomy/cities";

describe("the sun city", () => {
  it.each([
    ["no choice, overseas in Britain", { sunCity: null, region: "overseas", overseasCountry: "GB" }, "london"],
    ["no choice, Japan", { sunCity: null, region: "japan", overseasCountry: "US" }, "tokyo"],
    ["a key that names no city", { sunCity: "atlantis", region: "taiwan", overseasCountry: "US" }, "taipei"],
    ["a chosen city", { sunCity: "paris", region: "japan", overseasCountry: "US" }, "paris"],
  ] as const)("%s → %s", (_, settings, key) => {
    expect(sunCityFor(settings).key).toBe(key);
  });
});

describe("offset tags against the device's zone", () => {
  const offsetOf = (key: string) => cityUtcOffset(findCity(key)!, "2024-06-21");
  it.each([
    ["London from +480", "Asia/Taipei", "london", { sign: "\u2212", h: 7 }],
    ["Kaohsiung from +480", "Asia/Taipei", "kaohsiung", null],
    ["Tokyo from +480", "Asia/Taipei", "tokyo", { sign: "+", h: 1 }],
    ["London from +330: not whole hours", "Asia/Kolkata", "london", null],
    ["Taipei from +330: not whole hours", "Asia/Kolkata", "taipei", null],
  ])("%s", (_, zone, key, tag) => {
    expect(cityOffsetTag(offsetOf(key), deviceOffsetAtNoon("2024-06-21", zone))).toEqual(tag);
  });
});
