#include "service/datagen/lunar.hpp"

#include "service/datagen/calendar.hpp"

#include <algorithm>
#include <stdexcept>

namespace tidewell::datagen {

Ephemeris Ephemeris::compute(int first_year, int last_year) {
  // One thread only: libnova keeps its last results in static variables
  // (a cache per function), so concurrent calls race and corrupt each other.
  Ephemeris e;
  e.terms = datagen::solar_terms(first_year, last_year);
  e.new_moons = datagen::new_moons(julian_day(first_year, 1, 1) - 40, julian_day(last_year + 1, 1, 1) + 40);
  return e;
}

std::vector<LunarMonth> lunar_months(const Ephemeris& e, int offset_hours) {
  std::vector<long> month_starts;
  for (double jd : e.new_moons) month_starts.push_back(local_day(jd, offset_hours));
  std::vector<long> principal_days;  // local days of principal terms
  std::vector<std::pair<int, long>> solstices;  // (year, local day) of 冬至
  for (const TermMoment& t : e.terms) {
    if (!is_principal_term(t.index)) continue;
    const long day = local_day(t.jd_tt, offset_hours);
    principal_days.push_back(day);
    if (t.index == 23) solstices.push_back({t.year, day});
  }

  // Index of the month that holds a day: the last start on or before it.
  auto month_index = [&](long day) -> long {
    auto it = std::upper_bound(month_starts.begin(), month_starts.end(), day);
    if (it == month_starts.begin()) throw std::runtime_error("day before the first new moon");
    return (it - month_starts.begin()) - 1;
  };
  auto has_principal_term = [&](long i) {
    auto it = std::lower_bound(principal_days.begin(), principal_days.end(), month_starts[i]);
    return it != principal_days.end() && *it < month_starts[i + 1];
  };

  struct Numbered {
    long index;
    int month;
    bool leap;
  };
  std::vector<Numbered> numbered;
  for (size_t s = 0; s + 1 < solstices.size(); ++s) {
    const long first = month_index(solstices[s].second);       // an 11th month
    const long next = month_index(solstices[s + 1].second);    // the next 11th month
    if (next + 1 >= static_cast<long>(month_starts.size())) break;
    const long count = next - first;
    if (count != 12 && count != 13) throw std::runtime_error("a sui of neither 12 nor 13 months");
    long leap = -1;
    if (count == 13) {
      for (long i = first + 1; i < next; ++i) {
        if (!has_principal_term(i)) {
          leap = i;
          break;
        }
      }
      if (leap < 0) throw std::runtime_error("a 13-month sui without a month lacking a principal term");
    }
    int number = 11;
    for (long i = first; i < next; ++i) {
      if (i == leap) {
        numbered.push_back({i, number, true});
        continue;
      }
      if (i != first) number = number % 12 + 1;
      numbered.push_back({i, number, false});
    }
  }

  // Lunar years: a 1st month starts one, in the Gregorian year of its first
  // day; months before the first 1st month belong to the year before.
  int year = 0;
  for (const Numbered& n : numbered) {
    if (n.month == 1 && !n.leap) {
      year = date_of(month_starts[n.index]).year - 1;
      break;
    }
  }
  std::vector<LunarMonth> months;
  for (const Numbered& n : numbered) {
    const long start = month_starts[n.index];
    if (n.month == 1 && !n.leap) year = date_of(start).year;
    months.push_back({year, n.month, n.leap, start, static_cast<int>(month_starts[n.index + 1] - start)});
  }
  return months;
}

std::vector<LunarMonth> months_of_years(const std::vector<LunarMonth>& months, int first, int last) {
  std::vector<LunarMonth> out;
  for (const LunarMonth& m : months) {
    if (m.year >= first && m.year <= last) out.push_back(m);
  }
  return out;
}

const LunarMonth* month_of_day(const std::vector<LunarMonth>& months, long day) {
  auto it = std::upper_bound(months.begin(), months.end(), day,
                             [](long d, const LunarMonth& m) { return d < m.start; });
  if (it == months.begin()) return nullptr;
  --it;
  return day < it->start + it->length ? &*it : nullptr;
}

}  // namespace tidewell::datagen
