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
  f.spirits = day_spirits(mb, f.day_pillar);
  f.mansion = lunar_mansion(day);
  f.clash = clash_pillar(f.day_pillar);
  f.sha = sha_direction(f.day_pillar.branch());
  for (int h = 0; h < 12; ++h) {
    f.auspicious_hours.push_back(is_yellow_path(path_spirit(f.day_pillar.branch(), h)));
  }
  return f;
}

namespace {

struct OfficerRule {
  std::vector<Activity> yi, ji;
};

// Keyed by the day officer (建 ... 閉). Sample content in the spirit of the
// almanacs; it is labelled as sample data in every record.
const OfficerRule kOfficerRules[12] = {
    /* 建 */ {{kTravel, kSchool, kOfferings, kPrayers, kTrade, kVisiting},
              {kContract, kOpening, kBurial, kGroundBreaking, kConstruction, kRoofBeam}},
    /* 除 */ {{kOfferings, kPrayers, kBathing, kCleaning, kDoctor, kBed, kGroundBreaking},
              {kMarriage, kBetrothal, kTravel, kMoving, kMovingIn}},
    /* 滿 */ {{kOfferings, kPrayers, kOpening, kGrandOpening, kTrade, kReceivingMoney, kVisiting},
              {kBurial, kGroundBreaking, kMovingIn, kDoctor, kRepairs}},
    /* 平 */ {{kRepairs, kOfferings, kCleaning, kPlanting},
              {kConstruction, kMarriage, kEngagement, kOpening, kBurial, kSchool}},
    /* 定 */ {{kMarriage, kBetrothal, kEngagement, kOfferings, kTrade, kContract, kSchool, kBed},
              {kTravel, kGroundBreaking, kBurial, kDoctor}},
    /* 執 */ {{kRepairs, kConstruction, kRoofBeam, kOfferings, kPlanting},
              {kMoving, kMovingIn, kOpening, kTravel, kTrade}},
    /* 破 */ {{},
              {kMarriage, kOpening, kGrandOpening, kMoving, kMovingIn, kBed, kContract, kOfferings, kPrayers}},
    /* 危 */ {{kBed, kOfferings, kContract, kBetrothal, kMoving},
              {kTravel, kMovingIn, kBurial}},
    /* 成 */ {{kMarriage, kBetrothal, kEngagement, kSchool, kOpening, kGrandOpening, kTrade, kMoving,
               kMovingIn, kTravel, kConstruction, kRepairs, kRoofBeam, kPrayers},
              {kBurial, kGroundBreaking}},
    /* 收 */ {{kReceivingMoney, kBed, kOfferings, kSchool, kOpening, kPlanting},
              {kGrandOpening, kTravel, kBurial, kGroundBreaking}},
    /* 開 */ {{kMarriage, kMoving, kMovingIn, kOpening, kGrandOpening, kTravel, kRepairs, kPrayers,
               kTrade, kSchool, kVisiting},
              {kBurial, kGroundBreaking}},
    /* 閉 */ {{kBurial, kOfferings, kCleaning},
              {kGroundBreaking, kTravel, kOpening, kMarriage, kMoving, kDoctor, kRoofBeam, kRepairs}},
};

// 除 危 定 執 成 開 are the officers of good days.
bool good_officer(int officer) {
  return officer == 1 || officer == 4 || officer == 5 || officer == 7 || officer == 8 || officer == 10;
}

void add(std::vector<Activity>& list, Activity a) {
  if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
}
void remove(std::vector<Activity>& list, Activity a) { std::erase(list, a); }

}  // namespace

DayRules day_rules(const DayFacts& f) {
  DayRules r;
  const OfficerRule& rule = kOfficerRules[f.officer];
  r.yi = rule.yi;
  r.ji = rule.ji;
  if (f.officer == 6) {  // 破: the month breaker, nothing favourable
    r.nothing_favourable = true;
    r.grade = 3;
    r.tier = "plain";
    return r;
  }
  if (!f.yellow_path) {
    // A black-path day is no day for a wedding.
    for (Activity a : {kMarriage, kBetrothal, kEngagement}) remove(r.yi, a);
    add(r.ji, kMarriage);
  }
  if (f.spirits & (kHeavenlyVirtue | kMonthlyVirtue)) {
    add(r.yi, kPrayers);
    add(r.yi, kOfferings);
    remove(r.ji, kTravel);
  }
  if (f.spirits & kHeavenlyPardon) {
    add(r.yi, kPrayers);
    remove(r.ji, kBurial);
  }
  // Canonical order: the order of the Activity list.
  std::sort(r.yi.begin(), r.yi.end());
  std::sort(r.ji.begin(), r.ji.end());
  for (Activity a : r.yi) remove(r.ji, a);

  const bool good = good_officer(f.officer);
  if (good && f.yellow_path) {
    r.grade = 0;
    r.tier = "great";
  } else if (good || f.yellow_path) {
    r.grade = 1;
    r.tier = "good";
  } else {
    r.grade = 2;
    r.tier = "plain";
  }
  return r;
}

}  // namespace tidewell::datagen
