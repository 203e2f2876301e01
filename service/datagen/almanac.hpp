// The almanac facts of one day in one zone.
#pragma once

#include <string>
#include <vector>

#include "service/datagen/calendar.hpp"
#include "service/datagen/day_selection.hpp"
#include "service/datagen/lunar.hpp"
#include "service/datagen/sexagenary.hpp"
#include "service/datagen/spirits.hpp"
#include "service/datagen/texts.hpp"

namespace tidewell::datagen {

// Everything that depends on the zone, computed once: the lunar months and
// the local days of the solar terms.
struct ZoneCalendar {
  int offset_hours = 8;
  std::vector<LunarMonth> months;
  struct TermDay {
    long day;       // local day
    int index;      // 0-23 (小寒 first)
    int minutes;    // local time of the moment, minutes after midnight
  };
  std::vector<TermDay> terms;  // in time order
  static ZoneCalendar make(const Ephemeris& ephemeris, int offset_hours);
};

// The computed facts of a day.
struct DayFacts {
  Date date;
  long day = 0;  // day number
  int weekday = 0, iso_week = 0, us_week = 0;
  Pillar year{0}, month{0}, day_pillar{0};
  int month_from_yin = 0;  // 0 = 寅 month
  const LunarMonth* lunar = nullptr;
  int lunar_day = 0;
  int term = -1;  // the solar term that falls on this day, or -1
  int term_minutes = 0;
  int officer = 0;      // 建除: 0 = 建
  int path_spirit = 0;  // 黃道黑道: 0 = 青龍
  bool yellow_path = false;
  std::vector<Spirit> spirits;  // good ones first
  Festival festival = kNoFestival;
  int mansion = 0;
  Pillar clash{0};
  int sha = 0;
  std::vector<bool> auspicious_hours;  // 12, from the 子 hour
};

DayFacts day_facts(const ZoneCalendar& zone, long day);

// The day's favourable and unfavourable activities, rating and tier.
DaySelection day_selection(const DayFacts& facts);

}  // namespace tidewell::datagen
