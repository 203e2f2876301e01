// Gregorian calendar arithmetic on day numbers (days since 1970-01-01, UTC).
#pragma once

#include <string>

namespace tidewell::datagen {

struct Date {
  int year;
  int month;  // 1-12
  int day;    // 1-31
  bool operator==(const Date&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (1901-01-01 is -25202).
long day_number(int year, int month, int day);
inline long day_number(const Date& d) { return day_number(d.year, d.month, d.day); }
Date date_of(long day_number);

// "YYYY-MM-DD", and the "MM-DD" key of a year file.
std::string day_key(const Date& d);
std::string month_day_key(const Date& d);

int days_in_month(int year, int month);
bool is_leap_year(int year);

// 0 = Sunday ... 6 = Saturday.
int weekday(long day_number);

// ISO 8601 week number (weeks start on Monday; week 1 holds the year's first
// Thursday), 1-53.
int iso_week(const Date& d);
// US week number: week 1 is the week (Sunday to Saturday) that holds 1
// January; 1-54.
int us_week(const Date& d);

// The Julian Day Number (noon-based integer) of a day number.
inline long julian_day_number(long day_number) { return day_number + 2440588; }

}  // namespace tidewell::datagen
