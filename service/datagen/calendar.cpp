#include "service/datagen/calendar.hpp"

#include <cstdio>

#include "service/common/civil_days.hpp"

namespace tidewell::datagen {

long day_number(int y, int m, int d) { return days_from_civil(y, m, d); }

Date date_of(long z) {
  const CivilDate c = civil_from_days(z);
  return {c.year, c.month, c.day};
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
