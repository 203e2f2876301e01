// The good and bad spirits (神煞) of a day, found by the month's branch and
// the day's pillar, with the activities each favours and disfavours.
#pragma once

#include <string_view>
#include <vector>

#include "service/datagen/activities.hpp"
#include "service/datagen/sexagenary.hpp"

namespace tidewell::datagen {

// Good spirits first (吉神宜趨), then bad ones (凶煞宜忌); kFirstBadSpirit
// splits them. The order is the order of a day's spirits list.
enum Spirit : int {
  kHeavenlyVirtue, kHeavenlyVirtueUnion, kMonthlyVirtue, kMonthlyVirtueUnion, kHeavenlyPardon,
  kHeavenlyWish, kMonthlyGrace, kFourMinisters, kSeasonalVirtue, kHeavenlyGrace, kMotherGranary,
  kKingDay, kOfficialDay, kGuardianDay, kMinisterDay, kPeoplesDay, kTripleHarmony, kSixHarmony,
  kFiveUnions, kHeavenlyJoy, kHeavenlyDoctor, kHeavenlyHorse, kPostHorse, kYangVirtue, kYinVirtue,
  kSagesHeart, kBlessedHeirs, kContinuingLine, kReleasingSpirit, kCleansingSpirit, kCrowingBarking,
  kMonthlyVoid, kLivingBreath, kGoldenHall, kJadePalace, kUniversalGuard, kBirthOfFortune,
  kReverentPeace, kEssentialPeace, kFiveRiches,
  kFirstBadSpirit,
  kMonthEstablishment = kFirstBadSpirit, kMonthBreaker, kGreatLoss, kFourAbandoned, kMonthLoathing,
  kMonthSha, kRobberySha, kCalamitySha, kMonthPunishment, kMonthHarm, kHeavenlyLadle, kRiverChief,
  kGreatTime, kHeavenlyClerk, kGoingAndPerishing, kReturnTaboo, kNinePits, kEarthTalisman,
  kDoubleDay, kRepeatDay, kFivePartings, kEightUnions, kBloodBranch, kBloodTaboo, kRoamingCalamity,
  kEarthFire, kGreatSha, kFourStrikes, kFiveVoids, kMinorLoss, kDeathSpirit, kWaterDragon, kFourTaboos,
  kFourExhaustions,
  kSpiritCount
};

inline bool is_good_spirit(Spirit s) { return s < kFirstBadSpirit; }

// The spirits present on a day of the solar month with branch month_branch,
// in the order of Spirit.
std::vector<Spirit> spirits_of_day(int month_branch, Pillar day);

// What the spirit favours (宜) and disfavours (忌) by the manuals.
const std::vector<Activity>& spirit_favours(Spirit s);
const std::vector<Activity>& spirit_disfavours(Spirit s);
// Whether a bad spirit's unfavourable activities stay so beside a virtue
// spirit (遇德猶忌) rather than give way to it.
bool spirit_holds_against_virtue(Spirit s);

std::string_view spirit_key(Spirit s);  // the Traditional Chinese name
std::string_view spirit_name(Spirit s, Lang lang);

}  // namespace tidewell::datagen
