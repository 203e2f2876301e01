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

unsigned day_spirits(int mb, Pillar day) {
  unsigned flags = 0;
  // 天德: 寅月丁 卯月申 辰月壬 巳月辛 午月亥 未月甲 申月癸 酉月寅 戌月丙 亥月乙 子月巳 丑月庚.
  // Each entry is a stem (0-9) or, +10, a branch.
  static const int kHeavenlyVirtueDay[12] = {/*子*/ 10 + 5, /*丑*/ 6, /*寅*/ 3, /*卯*/ 10 + 8,
                                          /*辰*/ 8, /*巳*/ 7, /*午*/ 10 + 11, /*未*/ 0,
                                          /*申*/ 9, /*酉*/ 10 + 2, /*戌*/ 2, /*亥*/ 1};
  const int hv = kHeavenlyVirtueDay[mb];
  if (hv < 10 ? day.stem() == hv : day.branch() == hv - 10) flags |= kHeavenlyVirtue;
  // 月德: 寅午戌月丙, 申子辰月壬, 亥卯未月甲, 巳酉丑月庚.
  static const int kMonthlyVirtueStem[4] = {/*申子辰*/ 8, /*巳酉丑*/ 6, /*寅午戌*/ 2, /*亥卯未*/ 0};
  if (day.stem() == kMonthlyVirtueStem[mb % 4]) flags |= kMonthlyVirtue;
  // 天赦: spring (寅卯辰) 戊寅, summer (巳午未) 甲午, autumn (申酉戌) 戊申, winter (亥子丑) 甲子.
  const int season = ((mb + 10) % 12) / 3;  // 寅 → 0
  static const int kPardon[4][2] = {{4, 2}, {0, 6}, {4, 8}, {0, 0}};
  if (day.stem() == kPardon[season][0] && day.branch() == kPardon[season][1]) flags |= kHeavenlyPardon;
  if (day.branch() == (mb + 6) % 12) flags |= kMonthBreaker;
  return flags;
}

}  // namespace tidewell::datagen
