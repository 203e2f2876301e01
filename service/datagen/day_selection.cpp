#include "service/datagen/day_selection.hpp"

#include <algorithm>
#include <bitset>

// How the lists are made, following the day-selection manuals (one activity
// at a time, as the manuals annotate a day):
//  1. an activity is favourable when the day's officer or one of its good
//     spirits favours it, unfavourable when the officer, a bad spirit or the
//     day's own stem or branch (彭祖百忌) disfavours it;
//  2. where the two meet: a bad spirit that holds against virtue (遇德猶忌:
//     月建, 月厭, 月刑, 天罡, 往亡, 歸忌 …), the day's stem or branch, and the
//     officers 建, 平, 執, 破, 危, 收, 開 and 閉 always win; the other bad
//     spirits and officers give way when a virtue spirit (天德, 月德, their
//     unions, 天赦, 天願) stands on the day (從宜不從忌), and win when none
//     does (從忌不從宜). 平 and 收 give way, for what they favour, to the
//     spirits named below;
//  3. the day's standing: nothing favourable on a month-breaker (月破) or
//     abandoned (四廢) day, when bad lies upon bad (see select_day), or when
//     no activity is left favourable; then only the clearing away of the bad
//     (解除, 掃舍, 破屋壞垣; on 月破 and 四廢 also 祭祀 and 求醫) stays
//     favourable and every affair of the household is unfavourable. Otherwise
//     good when a virtue spirit is present or the good weigh at least as much
//     as the bad (a virtue spirit weighs 3, a heavy bad spirit 3, every other
//     1), poor when not;
//  4. rating: nothing favourable → poor (凶); a poor standing, or a
//     black-path day with fewer than four favourable activities → fair (平),
//     tier "plain"; a good standing with a virtue spirit on a yellow-path day
//     → very good (大吉), "great"; any other good standing → good (吉), "good".
//
// Other almanacs differ by school: the printed modern almanacs (and the
// libraries that copy them) print day tables of their own, which follow the
// manuals' activity lists only in part (a wedding on some 建 days, none on
// some 成 and 開 days), mark some further days "諸事不宜" that no weighing
// reproduces, condense each list to a dozen entries and use the modern
// wording (動土, 上樑, 移徙) for the manuals' terms.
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
  bool holds = false;  // its unfavourable activities stay so beside a virtue
  std::vector<Activity> favours_with_virtue = {};
  // The spirits that lift the officer's prohibitions for the affairs each of
  // them favours, even where the officer otherwise holds.
  std::vector<Spirit> lifted_by = {};
};

// 平 and 收 forbid the household's affairs, but heaven's union and grace
// (天德合, 天赦, 天願) and 六合, the branch that unites with the month, lift
// that for what they favour: a level or gathering day under 天德合 or 天願
// still marries and moves. 天德, 月德 and 月德合 alone lift nothing here: the
// printed almanacs are divided on them, and mostly print no affair on a 平
// day under them. The lift covers the fierce stars that stand on these days
// with the same prohibition (天罡 and 河魁 always fall on 平 or 收, 月刑
// often).
const std::vector<Spirit> kLiftLevelAndGathering = {kHeavenlyVirtueUnion, kHeavenlyPardon, kHeavenlyWish,
                                                     kSixHarmony};

// The twelve officers (建除十二神) as the almanacs read them.
const OfficerRule kOfficers[12] = {
    /* 建: the month's own day; set out, take up office; no ground broken, no
       union or grave begun (its spirit 月建 says the same) */
    {{kTravel, kTakingOffice, kComingOfAge}, {}, true},
    /* 除: clear away the old, make room for the new; the bed is set up on a
       settled or dangerous day, not on the one that sweeps out */
    {{kExorcism, kBathing, kCleaning, kDoctor, kConstruction, kMoving, kTravel}, {}},
    /* 滿: fullness; store, trade; the earth is full: no digging (土瘟); the
       almanacs print no prayers for blessing on it. A beam is raised without
       digging, and a full day is what one prays for children on, so neither
       is forbidden */
    {{kOpening, kGrandOpening, kReceivingMoney, kOpeningStores},
     {kPlanting, kTakingOffice, kConstruction, kRepairs, kMoving, kMovingIn, kBurial, kGroundBreaking, kPrayers}},
    /* 平: level; smooth roads and walls, nothing else begun unless lifted */
    {{kWalls, kRoads}, household_affairs(), true, {}, kLiftLevelAndGathering},
    /* 定: settled; unions and agreements, and the bed set in its place */
    {{kComingOfAge, kVisiting, kLivestock, kMoving, kMovingIn, kBed, kBurial}, {kLawsuit}},
    /* 執: holding; catching, not letting go: no dealings */
    {{kTrapping, kHunting, kBurial}, {kOpeningStores, kOpening, kTrade}, true},
    /* 破: breaking; pull down */
    {{kDemolition, kDoctor}, {}, true},
    /* 危: danger; nothing on water, nothing raised high, whatever the
       spirits; the bed is set on it */
    {{kBed}, {kBoat, kRoofBeam}, true},
    /* 成: completion; the best of the twelve */
    {{kMarriage, kTakingOffice}, {kLawsuit}},
    /* 收: gathering; take in, not out */
    {{kReceivingMoney, kTrapping}, household_affairs(), true, {}, kLiftLevelAndGathering},
    /* 開: opening; begin, but close no grave; school is begun on it only
       under a virtue */
    {{kOpening, kGrandOpening, kTravel, kMarriage, kEngagement}, {kBurial, kGroundBreaking}, true, {kSchool}},
    /* 閉: closing; shut and mend */
    {{kDykes, kPatching}, {kTravel, kOpening, kGrandOpening, kDoctor, kSchool, kEngagement, kRoofBeam, kMoving},
     true},
};

// 彭祖百忌: what each day stem and day branch forbids, whatever the spirits
// ("甲不開倉 … 癸不詞訟", "子不問卜 … 亥不嫁娶"). Taboos without an activity
// of ours (丙 the stove, 戊 land, 己 contracts broken, 辛 sauces, 子
// divination, 辰 wailing, 戌 dog meat) are left out; 壬's "no letting of
// water" is the digging of channels (開渠穿井), 午's "no thatching" the
// raising of a roof.
const Activity kStemTaboo[10] = {kOpeningStores, kPlanting, kActivityCount, kHaircut, kActivityCount,
                                 kActivityCount, kWeaving, kActivityCount, kWell, kLawsuit};
const Activity kBranchTaboo[12] = {kActivityCount, kComingOfAge, kOfferings, kWell, kActivityCount, kTravel,
                                   kRoofBeam, kDoctor, kBed, kVisiting, kActivityCount, kMarriage};

Set day_taboos(Pillar day) {
  Set s;
  if (kStemTaboo[day.stem()] != kActivityCount) s.set(kStemTaboo[day.stem()]);
  if (kBranchTaboo[day.branch()] != kActivityCount) s.set(kBranchTaboo[day.branch()]);
  if (s.test(kOfferings)) s.set(kPrayers);  // 寅: no offering, so no prayer either
  return s;
}

// The virtue spirits: a day that has one is counted good unless nothing is
// favourable on it, and the bad spirits that do not hold give way to it.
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

// The fierce stars that forbid the whole household's affairs.
bool is_fierce_star(Spirit s) { return s == kMonthPunishment || s == kHeavenlyLadle || s == kRiverChief; }

// The petty bad spirits: each forbids a craft (the needle, planting, boats,
// the doctor) or the stores, not the household's affairs.
bool is_petty(Spirit s) {
  switch (s) {
    case kBloodBranch: case kBloodTaboo: case kEarthFire: case kFourStrikes: case kWaterDragon: case kDeathSpirit:
    case kFiveVoids: case kMinorLoss: case kGreatLoss:
      return true;
    default:
      return false;
  }
}

// What a day on which nothing is favourable still allows, when its spirits
// favour it: clearing away; and on a month-breaker or abandoned day, as the
// printed almanacs keep them there ("宜 祭祀 求醫 破屋 壞垣, 餘事勿取"), the
// offerings and the doctor.
const Set kClearingAway = set_of({kExorcism, kCleaning, kDemolition});
const Set kKeptWhenAbandoned = set_of({kOfferings, kDoctor});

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

// Opening a shop and its grand opening, a deal and its contract, go together.
void pair_up(Set& s) {
  if (s.test(kOpening)) s.set(kGrandOpening);
  if (s.test(kTrade)) s.set(kContract);
}

}  // namespace

DaySelection select_day(int officer, Pillar day, const std::vector<Spirit>& spirits, bool yellow_path) {
  const OfficerRule& o = kOfficers[officer];
  Set yi = set_of(o.favours);
  Set held = day_taboos(day), yielding, lifted;
  for (Spirit s : o.lifted_by) {
    if (has(spirits, s)) lifted |= set_of(spirit_favours(s));
  }
  (o.holds ? held : yielding) |= set_of(o.disfavours) & ~lifted;
  int good = 0, bad = 0, bad_spirits = 0, weighty_bad_spirits = 0;
  bool virtue = false;
  for (Spirit s : spirits) {
    if (is_good_spirit(s)) {
      yi |= set_of(spirit_favours(s));
      good += is_virtue(s) ? 3 : 1;
      virtue |= is_virtue(s);
    } else {
      Set bans = set_of(spirit_disfavours(s));
      if (is_fierce_star(s)) bans &= ~lifted;
      (spirit_holds_against_virtue(s) ? held : yielding) |= bans;
      bad += is_heavy(s) ? 3 : 1;
      ++bad_spirits;
      weighty_bad_spirits += !is_petty(s);
    }
  }
  if (virtue) yi |= set_of(o.favours_with_virtue);
  for (Set* s : {&yi, &held, &yielding}) pair_up(*s);
  const bool abandoned = has(spirits, kMonthBreaker) || has(spirits, kFourAbandoned);

  DaySelection d;
  // Bad upon bad (凶疊): five or more bad spirits that outweigh the good, and
  // no virtue spirit to redeem the day; either a star that forbids the whole
  // household (月建, 月刑, 天罡, 河魁) stands among them, or five of them
  // weigh on the household's affairs. A heap of petty ones alone only makes
  // the day poor: each forbids its own craft.
  const bool fierce = has(spirits, kMonthEstablishment) || std::any_of(spirits.begin(), spirits.end(), is_fierce_star);
  const bool bad_upon_bad = !virtue && bad > good && (fierce ? bad_spirits : weighty_bad_spirits) >= 5;
  if (abandoned || bad_upon_bad) {
    d.standing = DayStanding::kNothing;
  } else if (virtue || good >= bad) {
    d.standing = DayStanding::kGood;
  } else {
    d.standing = DayStanding::kPoor;
  }

  Set ji = held | (virtue ? yielding & ~yi : yielding);
  // A day on which no activity is left favourable says so, as the others.
  if ((yi & ~ji).none()) d.standing = DayStanding::kNothing;
  if (d.standing == DayStanding::kNothing) {
    // 諸事不宜: every affair of the household is unfavourable.
    yi &= kClearingAway | (abandoned ? kKeptWhenAbandoned : Set());
    ji |= set_of(household_affairs());
    pair_up(ji);
    d.nothing_favourable = true;
  }
  yi &= ~ji;
  ji &= ~yi;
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
