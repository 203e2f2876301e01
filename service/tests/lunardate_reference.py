#!/usr/bin/python3
"""Prints the month table of Debian's python3-lunardate as JSON rows
[lunar year, month, leap (0/1), first day "YYYY-MM-DD", length] for the
lunar years given (default 1901-2099). It uses only lunardate's public API
(LunarDate(...).toSolarDate()), so it is an independent check of the
generator's own tables. Run it with /usr/bin/python3 (Debian's modules)."""
import datetime
import json
import sys

from lunardate import LunarDate


def first_day(year, month, leap):
    try:
        return LunarDate(year, month, 1, leap).toSolarDate()
    except ValueError:
        return None


def length(year, month, leap):
    try:
        LunarDate(year, month, 30, leap).toSolarDate()
        return 30
    except ValueError:
        return 29


def main():
    first = int(sys.argv[1]) if len(sys.argv) > 1 else 1901
    last = int(sys.argv[2]) if len(sys.argv) > 2 else 2099
    rows = []
    for year in range(first, last + 1):
        for month in range(1, 13):
            for leap in (False, True):
                start = first_day(year, month, leap)
                if start is None:
                    continue
                rows.append([year, month, int(leap), start.isoformat(), length(year, month, leap)])
    rows.sort(key=lambda r: r[3])
    json.dump(rows, sys.stdout, separators=(",", ":"))
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
