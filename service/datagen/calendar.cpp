#include "service/datagen/calendar.hpp"

#include <cstdio>

namespace tidewell::datagen {

// Days from civil, after H. Hinnant's public-domain algorithm.
long day_number(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date date_of(long z) {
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

std::string day_key(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string month_day_key(const Date& d) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d-%02d", d.month, d.day);
  return buf;
}

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

int weekday(long n) {
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(((n % 7) + 7 + 4) % 7);
}

int iso_week(const Date& d) {
  const long n = day_number(d);
  const int iso_weekday = (weekday(n) + 6) % 7;  // Monday 0 ... Sunday 6
  const long thursday = n - iso_weekday + 3;     // the Thursday of this week
  const int year = date_of(thursday).year;
  return static_cast<int>((thursday - day_number(year, 1, 1)) / 7 + 1);
}

int us_week(const Date& d) {
  const long jan1 = day_number(d.year, 1, 1);
  return static_cast<int>((day_number(d) - jan1 + weekday(jan1)) / 7 + 1);
}

}  // namespace tidewell::datagen
