#include "service/datagen/almanac.hpp"

#include <algorithm>
#include <stdexcept>

namespace tidewell::datagen {

ZoneCalendar ZoneCalendar::make(const Ephemeris& e, int offset_hours) {
  ZoneCalendar z;
  z.offset_hours = offset_hours;
  z.months = lunar_months(e, offset_hours);
  for (const TermMoment& t : e.terms) {
    z.terms.push_back({local_day(t.jd_tt, offset_hours), t.index, local_minutes(t.jd_tt, offset_hours)});
  }
  return z;
}

namespace {

Festival festival_of(const LunarMonth& m, int day) {
  if (m.leap) return kNoFestival;
  if (m.month == 12 && day == m.length) return kNewYearsEve;
  struct Fixed {
    int month, day;
    Festival festival;
  };
  static constexpr Fixed kFixed[] = {{1, 1, kSpringFestival}, {1, 15, kLantern}, {5, 5, kDragonBoat},
                                     {7, 7, kQixi},           {7, 15, kGhost},   {8, 15, kMidAutumn},
                                     {9, 9, kDoubleNinth},    {12, 8, kLaba}};
  for (const Fixed& f : kFixed) {
    if (f.month == m.month && f.day == day) return f.festival;
  }
  return kNoFestival;
}

}  // namespace

DayFacts day_facts(const ZoneCalendar& zone, long day) {
  DayFacts f;
  f.day = day;
  f.date = date_of(day);
  f.weekday = weekday(day);
  f.iso_week = iso_week(f.date);
  f.us_week = us_week(f.date);

  // The last sectional term (節) on or before this day sets the solar month;
  // the day on which a term falls already belongs to the new month, and the
  // solar year turns on the day of 立春.
  auto after = std::upper_bound(zone.terms.begin(), zone.terms.end(), day,
                                [](long d, const ZoneCalendar::TermDay& t) { return d < t.day; });
  if (after == zone.terms.begin()) throw std::runtime_error("day before the ephemeris");
  auto it = after;
  int sectional = -1, solar_year = 0;
  for (auto t = after; t != zone.terms.begin();) {
    --t;
    if (sectional < 0 && !is_principal_term(t->index)) sectional = t->index;
    if (t->index == 2) {  // 立春
      solar_year = date_of(t->day).year;
      break;
    }
  }
  f.month_from_yin = (sectional / 2 + 11) % 12;  // 小寒 (0) opens the 丑 month
  f.year = year_pillar(solar_year);
  f.month = month_pillar(f.year, f.month_from_yin);
  f.day_pillar = day_pillar(day);
  --it;
  if (it->day == day) {
    f.term = it->index;
    f.term_minutes = it->minutes;
  }

  f.lunar = month_of_day(zone.months, day);
  if (!f.lunar) throw std::runtime_error("day outside the lunar months");
  f.lunar_day = static_cast<int>(day - f.lunar->start) + 1;
  f.festival = festival_of(*f.lunar, f.lunar_day);

  const int mb = month_branch(f.month_from_yin);
  f.officer = day_officer(f.day_pillar.branch(), mb);
  f.path_spirit = path_spirit(mb, f.day_pillar.branch());
  f.yellow_path = is_yellow_path(f.path_spirit);
  f.spirits = spirits_of_day(mb, f.day_pillar);
  f.mansion = lunar_mansion(day);
  f.clash = clash_pillar(f.day_pillar);
  f.sha = sha_direction(f.day_pillar.branch());
  for (int h = 0; h < 12; ++h) {
    f.auspicious_hours.push_back(is_yellow_path(path_spirit(f.day_pillar.branch(), h)));
  }
  return f;
}

DaySelection day_selection(const DayFacts& f) { return select_day(f.officer, f.day_pillar, f.spirits, f.yellow_path); }

}  // namespace tidewell::datagen
