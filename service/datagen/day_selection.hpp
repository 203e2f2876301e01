// Day selection (擇日): the favourable and unfavourable activities of a day,
// its rating and its tier, from its officer and its spirits.
#pragma once

#include <string>
#include <vector>

#include "service/datagen/activities.hpp"
#include "service/datagen/sexagenary.hpp"
#include "service/datagen/spirits.hpp"

namespace tidewell::datagen {

// How the good and the bad of a day weigh against each other.
enum class DayStanding {
  kGood,        // the good outweighs the bad, or a virtue spirit is present: favourable wins
  kPoor,        // the bad outweighs the good: unfavourable wins
  kNothing,     // nothing is favourable (月破, 四廢, or bad upon bad)
};

struct DaySelection {
  DayStanding standing = DayStanding::kGood;
  int grade = 2;     // 0 great, 1 good, 2 fair, 3 poor (see Texts::grade)
  std::string tier;  // "great", "good" or "plain" (a token, never translated)
  bool nothing_favourable = false;
  std::vector<Activity> yi, ji;  // in the order of Activity, never overlapping
};

// officer: 0 = 建 … 11 = 閉; day: the day's pillar; spirits: the day's, as
// spirits_of_day gives them.
DaySelection select_day(int officer, Pillar day, const std::vector<Spirit>& spirits, bool yellow_path);

}  // namespace tidewell::datagen
