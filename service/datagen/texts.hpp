// The almanac's texts in the pack languages. Activity keys (termKey) are the
// canonical Traditional Chinese terms, the same in every language's pack.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "service/datagen/activities.hpp"
#include "service/datagen/spirits.hpp"

namespace tidewell::datagen {

// Lunar festivals of the grid and the local title.
enum Festival : int {
  kNoFestival = -1, kSpringFestival, kLantern, kDragonBoat, kQixi, kGhost, kMidAutumn, kDoubleNinth,
  kLaba, kNewYearsEve, kFestivalCount
};

// One language's texts. Indexes: stems 0-9 (甲...), branches 0-11 (子...),
// weekdays 0-6 (Sunday first), terms 0-23 (小寒 first), officers 0-11 (建...),
// mansions 0-27 (角...), path spirits 0-11 (青龍...).
class Texts {
 public:
  explicit Texts(Lang lang) : lang_(lang) {}

  std::string pillar(int index60) const;  // "甲子", "Jia-Zi", "갑자"
  std::string animal(int branch) const;
  std::string header(int weekday, int week) const;  // week < 0: no week number
  std::string pillars_fact(int year60, int month60, int year_branch) const;
  std::string day_pillar_fact(int day60) const;
  std::string lunar_date(int month, bool leap, int day) const;
  std::string lunar_grid_label(int month, bool leap, int day) const;
  std::string month_command(int month_from_yin) const;
  std::string term_name(int term) const;
  std::string term_fact(int term, int minutes, int offset_hours) const;
  std::string term_note(int term) const;  // the Sun's longitude at the term
  std::string festival_abbr(Festival f) const;
  std::string festival_name(Festival f) const;
  std::string officer(int officer) const;
  std::string officer_item(int officer) const;
  std::string mansion_item(int mansion) const;
  std::string path_spirit_item(int spirit, bool yellow) const;
  std::string path_spirit(int spirit) const;
  std::string raw_grade(int spirit, bool yellow) const;
  std::string grade(int level) const;  // 0 great, 1 good, 2 fair, 3 poor
  std::string clash(int clash60, int direction) const;
  std::string hour_label(int hour60) const;
  std::string activity(Activity a) const;
  int activity_flags(Activity a) const;  // the item flags of its text
  std::string nothing_favourable() const;
  std::string spirit(Spirit s) const;
  std::string verification_note(int offset_hours) const;
  std::string disclaimer() const;

 private:
  Lang lang_;
};

}  // namespace tidewell::datagen
