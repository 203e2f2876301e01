// Proleptic Gregorian dates and day numbers (days since 1970-01-01), after
// H. Hinnant's public-domain days-from-civil algorithms. Days past the end of
// a month roll over into the next.
#pragma once

namespace tidewell {

struct CivilDate {
  int year;
  int month;  // 1-12
  int day;    // 1-31
  bool operator==(const CivilDate&) const = default;
};

constexpr long days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr CivilDate civil_from_days(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

static_assert(days_from_civil(1901, 1, 1) == -25202);
static_assert(civil_from_days(-1) == CivilDate{1969, 12, 31});

}  // namespace tidewell
