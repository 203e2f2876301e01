#include "service/datagen/sexagenary.hpp"

namespace tidewell::datagen {
namespace {
int mod(long a, int n) { return static_cast<int>(((a % n) + n) % n); }
}  // namespace

Pillar pillar_of(int stem, int branch) {
  // The index i with i % 10 == stem and i % 12 == branch.
  return {mod(6 * stem - 5 * branch, 60)};
}

Pillar day_pillar(long day_number) { return {mod(day_number + 17, 60)}; }

Pillar year_pillar(int solar_year) { return {mod(solar_year - 1984, 60)}; }

Pillar month_pillar(Pillar year, int m) {
  const int first_stem = (year.stem() % 5) * 2 + 2;  // 甲己 → 丙, 乙庚 → 戊 ...
  return pillar_of((first_stem + m) % 10, month_branch(m));
}

int day_officer(int day_branch, int month_branch) { return mod(day_branch - month_branch, 12); }

int path_spirit(int anchor_branch, int branch) {
  const int azure_dragon = (8 + 2 * (anchor_branch % 6)) % 12;
  return mod(branch - azure_dragon, 12);
}

bool is_yellow_path(int spirit) {
  return spirit == 0 || spirit == 1 || spirit == 4 || spirit == 5 || spirit == 7 || spirit == 10;
}

Pillar hour_pillar(Pillar day, int h) { return pillar_of(((day.stem() % 5) * 2 + h) % 10, h); }

Pillar clash_pillar(Pillar day) { return pillar_of((day.stem() + 4) % 10, (day.branch() + 6) % 12); }

int sha_direction(int day_branch) {
  // 三合 groups: 申子辰 (water) → 煞南, 巳酉丑 (metal) → 煞東,
  // 寅午戌 (fire) → 煞北, 亥卯未 (wood) → 煞西.
  switch (day_branch % 4) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    default: return 3;
  }
}

int lunar_mansion(long day_number) {
  // Julian Day Number + 11 (mod 28); JDN = day number + 2440588.
  return mod(day_number + 7, 28);
}

}  // namespace tidewell::datagen
