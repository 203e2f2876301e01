#!/usr/bin/python3
"""Reference values from an independent ephemeris (PyEphem, Debian's python3-ephem).

Writes ephemReference.json beside this script: every new and full moon whose UT
instant falls in 2020-2100, the equinoxes and solstices of those years (UT epoch
milliseconds), and sunrise and sunset of the cities on sample days (minutes after
local midnight in the city's zone, unrounded). The Sun's centre at -0.8333 deg
without further refraction, as the program counts rising and setting.

Run from the repository root:  /usr/bin/python3 web/astronomy/generate/ephemReference.py
"""
import datetime
import json
import pathlib
import zoneinfo

import ephem

EPOCH = ephem.Date("1970/1/1")
FIRST, LAST = 2020, 2100

# key, latitude, longitude, zone: the program's city table.
CITIES = [
    ("taipei", 25.033, 121.565, "Asia/Taipei"), ("kaohsiung", 22.627, 120.302, "Asia/Taipei"),
    ("hongkong", 22.302, 114.177, "Asia/Hong_Kong"), ("macau", 22.199, 113.544, "Asia/Macau"),
    ("singapore", 1.352, 103.82, "Asia/Singapore"), ("kualalumpur", 3.139, 101.687, "Asia/Kuala_Lumpur"),
    ("beijing", 39.904, 116.407, "Asia/Shanghai"), ("shanghai", 31.23, 121.474, "Asia/Shanghai"),
    ("tokyo", 35.682, 139.692, "Asia/Tokyo"), ("osaka", 34.694, 135.502, "Asia/Tokyo"),
    ("seoul", 37.566, 126.978, "Asia/Seoul"), ("busan", 35.18, 129.075, "Asia/Seoul"),
    ("newyork", 40.713, -74.006, "America/New_York"), ("losangeles", 34.052, -118.244, "America/Los_Angeles"),
    ("toronto", 43.653, -79.383, "America/Toronto"), ("vancouver", 49.283, -123.121, "America/Vancouver"),
    ("london", 51.507, -0.128, "Europe/London"), ("berlin", 52.52, 13.405, "Europe/Berlin"),
    ("paris", 48.857, 2.352, "Europe/Paris"), ("madrid", 40.417, -3.704, "Europe/Madrid"),
    ("lisbon", 38.722, -9.139, "Europe/Lisbon"),
]

# The 5th and 20th of every month of 2024, and the solstices and equinoxes of 2075.
SUN_DAYS = [f"2024-{m:02d}-{d:02d}" for m in range(1, 13) for d in (5, 20)] + [
    "2075-03-20", "2075-06-21", "2075-09-22", "2075-12-21",
]


def ms(date):
    return round((float(date) - float(EPOCH)) * 86_400_000)


def moons():
    rows, cursor = [], ephem.Date("2019/12/1")
    while True:
        new, full = ephem.next_new_moon(cursor), ephem.next_full_moon(cursor)
        kind, at = ("newMoon", new) if new < full else ("fullMoon", full)
        cursor = ephem.Date(at + 1 / 24)
        year = at.datetime().year
        if year > LAST:
            return rows
        if year >= FIRST:
            rows.append([ms(at), kind])


def seasons():
    rows = []
    for year in range(FIRST, LAST + 1):
        start = ephem.Date(f"{year}/1/1")
        spring = ephem.next_vernal_equinox(start)
        summer = ephem.next_summer_solstice(start)
        autumn = ephem.next_autumnal_equinox(start)
        winter = ephem.next_winter_solstice(start)
        rows += [ms(spring), ms(summer), ms(autumn), ms(winter)]
    return rows


def sun_times():
    sun = ephem.Sun()
    rows = []
    for key, lat, lon, zone in CITIES:
        tz = zoneinfo.ZoneInfo(zone)
        for day in SUN_DAYS:
            y, m, d = map(int, day.split("-"))
            noon = datetime.datetime(y, m, d, 12, tzinfo=tz)
            midnight = datetime.datetime(y, m, d, tzinfo=datetime.timezone(noon.utcoffset()))
            observer = ephem.Observer()
            observer.lat, observer.lon = str(lat), str(lon)
            observer.elevation, observer.pressure = 0, 0
            observer.horizon = "-0.8333"
            observer.date = ephem.Date(noon.astimezone(datetime.timezone.utc).replace(tzinfo=None))
            rise = observer.previous_rising(sun, use_center=True)
            set_ = observer.next_setting(sun, use_center=True)
            base = midnight.timestamp() * 1000
            rows.append([key, day, round((ms(rise) - base) / 60_000, 3), round((ms(set_) - base) / 60_000, 3)])
    return rows


if __name__ == "__main__":
    out = {"source": f"PyEphem {ephem.__version__}", "moons": moons(), "seasons": seasons(), "sunTimes": sun_times()}
    target = pathlib.Path(__file__).with_name("ephemReference.json")
    target.write_text(json.dumps(out, separators=(",", ":")) + "\n")
    print(f"wrote {target}: {len(out['moons'])} moons, {len(out['seasons'])} seasons, {len(out['sunTimes'])} sun times")
