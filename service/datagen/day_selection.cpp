#include "service/datagen/day_selection.hpp"

#include <algorithm>
#include <bitset>

// How the lists are made, following the day-selection manuals:
//  1. favourable: what the day's officer and its good spirits favour;
//     unfavourable: what the officer and the bad spirits disfavour;
//  2. the day's standing: nothing favourable on a month-breaker (月破) or
//     abandoned (四廢) day, or when bad lies upon bad (five or more bad
//     spirits outweighing the good, no virtue spirit); otherwise good when a
//     virtue spirit is present or the good weigh at least as much as the bad
//     (a virtue spirit weighs 3, a heavy bad spirit 3, every other 1), poor
//     when not;
//  3. on a good day the favourable list wins where the two meet, on a poor
//     day the unfavourable list; on a day with nothing favourable only the
//     clearing away of the bad (解除, 掃舍, 破屋壞垣) stays favourable;
//  4. rating: nothing favourable → poor (凶); a poor standing, or a
//     black-path day with fewer than four favourable activities → fair (平),
//     tier "plain"; a good standing with a virtue spirit on a yellow-path day
//     → very good (大吉), "great"; any other good standing → good (吉), "good".
//
// Other almanacs differ by school: the printed modern almanacs (and the
// libraries that copy them) transcribe the manuals' month tables day by day,
// print favourable lists on many month-breaker and abandoned days ("宜 破屋
// 壞垣, 餘事勿取"), mark some further days "諸事不宜" that no weighing
// reproduces, and use the modern wording (動土, 上樑, 移徙) for the manuals'
// terms.
namespace tidewell::datagen {
namespace {

using Set = std::bitset<kActivityCount>;

Set set_of(const std::vector<Activity>& list) {
  Set s;
  for (Activity a : list) s.set(a);
  return s;
}

struct OfficerRule {
  std::vector<Activity> favours, disfavours;
};

// The twelve officers (建除十二神) as the almanacs read them.
const OfficerRule kOfficers[12] = {
    /* 建: the month's own day; set out, take up office */
    {{kTravel, kTakingOffice, kComingOfAge}, {}},
    /* 除: clear away the old */
    {{kExorcism, kBathing, kCleaning, kDoctor}, {}},
    /* 滿: fullness; store, trade */
    {{kOfferings, kPrayers, kOpening, kGrandOpening, kReceivingMoney, kOpeningStores}, {kPlanting, kTakingOffice}},
    /* 平: level; smooth roads and walls */
    {{kWalls, kRoads}, {}},
    /* 定: settled; unions and agreements */
    {{kComingOfAge, kVisiting, kLivestock}, {kLawsuit, kTravel}},
    /* 執: holding; catching */
    {{kTrapping, kHunting}, {kOpeningStores}},
    /* 破: breaking; pull down */
    {{kDemolition, kDoctor}, {}},
    /* 危: danger; nothing on water */
    {{kBed}, {kBoat}},
    /* 成: completion; the best of the twelve */
    {{kMarriage, kTakingOffice}, {kLawsuit}},
    /* 收: gathering; take in, not out */
    {{kReceivingMoney, kTrapping}, {kTravel, kBurial}},
    /* 開: opening; begin */
    {{kSchool, kOpening, kGrandOpening, kTravel}, {kBurial, kGroundBreaking}},
    /* 閉: closing; shut and mend */
    {{kDykes, kPatching}, {kTravel, kOpening, kGrandOpening, kDoctor, kSchool}},
};

// The virtue spirits: a day that has one is counted good unless nothing is
// favourable on it.
bool is_virtue(Spirit s) {
  switch (s) {
    case kHeavenlyVirtue: case kHeavenlyVirtueUnion: case kMonthlyVirtue: case kMonthlyVirtueUnion:
    case kHeavenlyPardon: case kHeavenlyWish:
      return true;
    default:
      return false;
  }
}

// The heavy bad spirits: the month's sha and the stars that punish it.
bool is_heavy(Spirit s) {
  switch (s) {
    case kMonthLoathing: case kMonthSha: case kRobberySha: case kCalamitySha: case kMonthPunishment:
    case kMonthHarm: case kHeavenlyLadle: case kRiverChief: case kGreatTime: case kHeavenlyClerk:
    case kGoingAndPerishing: case kGreatSha:
      return true;
    default:
      return false;
  }
}

// What a day on which nothing is favourable still allows: clearing away.
const Set kClearingAway = set_of({kExorcism, kCleaning, kDemolition});

bool has(const std::vector<Spirit>& spirits, Spirit s) {
  return std::find(spirits.begin(), spirits.end(), s) != spirits.end();
}

std::vector<Activity> list_of(const Set& s) {
  std::vector<Activity> out;
  for (int a = 0; a < kActivityCount; ++a) {
    if (s.test(a)) out.push_back(static_cast<Activity>(a));
  }
  return out;
}

}  // namespace

DaySelection select_day(int officer, const std::vector<Spirit>& spirits, bool yellow_path) {
  Set yi = set_of(kOfficers[officer].favours), ji = set_of(kOfficers[officer].disfavours);
  int good = 0, bad = 0, bad_spirits = 0;
  bool virtue = false;
  for (Spirit s : spirits) {
    yi |= set_of(spirit_favours(s));
    ji |= set_of(spirit_disfavours(s));
    if (is_good_spirit(s)) {
      good += is_virtue(s) ? 3 : 1;
      virtue |= is_virtue(s);
    } else {
      bad += is_heavy(s) ? 3 : 1;
      ++bad_spirits;
    }
  }
  // Opening a shop and its grand opening, a deal and its contract, go together.
  for (Set* s : {&yi, &ji}) {
    if (s->test(kOpening)) s->set(kGrandOpening);
    if (s->test(kTrade)) s->set(kContract);
  }
  const bool abandoned = has(spirits, kMonthBreaker) || has(spirits, kFourAbandoned);

  DaySelection d;
  // Bad upon bad (凶疊): five or more bad spirits that outweigh the good,
  // and no virtue spirit to redeem the day.
  const bool bad_upon_bad = !virtue && bad > good && bad_spirits >= 5;
  if (abandoned || bad_upon_bad) {
    d.standing = DayStanding::kNothing;
  } else if (virtue || good >= bad) {
    d.standing = DayStanding::kGood;
  } else {
    d.standing = DayStanding::kPoor;
  }

  switch (d.standing) {
    case DayStanding::kGood: ji &= ~yi; break;
    case DayStanding::kPoor: yi &= ~ji; break;
    case DayStanding::kNothing:
      yi &= kClearingAway;
      ji &= ~yi;
      d.nothing_favourable = true;
      break;
  }
  d.yi = list_of(yi);
  d.ji = list_of(ji);

  if (d.standing == DayStanding::kNothing) {
    d.grade = 3;
    d.tier = "plain";
  } else if (d.standing == DayStanding::kPoor || (!yellow_path && d.yi.size() < 4)) {
    d.grade = 2;
    d.tier = "plain";
  } else if (yellow_path && virtue) {
    d.grade = 0;
    d.tier = "great";
  } else {
    d.grade = 1;
    d.tier = "good";
  }
  return d;
}

}  // namespace tidewell::datagen
