// The activities an almanac day can favour or disfavour, with their canonical
// keys (the Traditional Chinese terms, the same in every pack) and their
// texts in the pack languages.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace tidewell::datagen {

enum class Lang { ZhHant, ZhHans, En, Ja, Ko };
// The UI languages served by each pack language ("zh-HK" reads zh-Hant packs).
constexpr std::array<Lang, 5> kPackLangs = {Lang::ZhHant, Lang::ZhHans, Lang::En, Lang::Ja, Lang::Ko};
std::string_view lang_code(Lang lang);  // "zh-Hant", "zh-Hans", "en", "ja", "ko"

// The day finder's nineteen terms first, then the rest of the day-selection
// vocabulary. The order is the order of a day's lists.
enum Activity : int {
  kMarriage, kBetrothal, kEngagement, kConstruction, kRepairs, kRoofBeam, kMoving, kMovingIn,
  kBed, kSchool, kTravel, kOpening, kGrandOpening, kTrade, kContract, kOfferings, kPrayers,
  kBurial, kGroundBreaking,
  kPrayingForChildren, kComingOfAge, kVisiting, kTakingIn, kTakingOffice, kExorcism, kBathing,
  kHaircut, kNails, kDoctor, kAcupuncture, kTailoring, kDykes, kStorehouse, kWeaving, kBrewing,
  kReceivingMoney, kOpeningStores, kWell, kMill, kPatching, kCleaning, kWalls, kRoads,
  kDemolition, kFelling, kTrapping, kHunting, kFishing, kBoat, kPlanting, kHusbandry, kLivestock,
  kExhumation, kLawsuit,
  kActivityCount
};

// The affairs of a household, which the fierce stars and the officers 平 and
// 收 forbid, and every one of which is unfavourable when nothing is
// favourable: unions, building, moving, the bed, school, setting out, office,
// dealings and graves.
const std::vector<Activity>& household_affairs();

// The canonical key ("嫁娶" ...), the same in every pack.
std::string_view activity_key(Activity a);
std::string_view activity_text(Activity a, Lang lang);

// Item flags of an activity's text in a language: bit 0, the translation is
// our own rendering of the Chinese term; bit 1, that rendering is uncertain
// (no established equivalent). Chinese texts carry neither.
int activity_flags(Activity a, Lang lang);

}  // namespace tidewell::datagen
