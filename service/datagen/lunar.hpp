// Lunar month tables by the rule of the modern Chinese calendar.
#pragma once

#include <vector>

#include "service/datagen/astro.hpp"

namespace tidewell::datagen {

struct LunarMonth {
  int year;    // lunar year (the Gregorian year in which its first month begins)
  int month;   // 1-12
  bool leap;   // a leap month takes the number of the month before it
  long start;  // first day, days since 1970-01-01 (local date)
  int length;  // 29 or 30
};

// The moments the rule needs: new moons and solar terms over a span.
struct Ephemeris {
  std::vector<double> new_moons;    // JD TT, in order
  std::vector<TermMoment> terms;    // in order
  // Computes both for the Gregorian years [first_year, last_year] (plus a
  // margin of some weeks on either side for the new moons). Not to be run on
  // two threads at once (libnova is not thread-safe).
  static Ephemeris compute(int first_year, int last_year);
};

// Every lunar month whose winter-solstice year span lies within the
// ephemeris, for a zone `offset_hours` east of UTC (8 for china, 9 for japan
// and korea). The rule:
//   - a month begins on the local day of a new moon;
//   - the month holding the local day of the winter solstice (冬至) is the
//     11th; from one such month to the next (a 歲 sui), if there are 13
//     months, the first of them after the 11th without a principal term (中氣)
//     on any of its days is the leap month, numbered as the month before it;
//   - the lunar year begins with the 1st month.
std::vector<LunarMonth> lunar_months(const Ephemeris& ephemeris, int offset_hours);

// Only the months of lunar years [first, last].
std::vector<LunarMonth> months_of_years(const std::vector<LunarMonth>& months, int first, int last);

// The month that holds a day, or null.
const LunarMonth* month_of_day(const std::vector<LunarMonth>& months, long day);

}  // namespace tidewell::datagen
