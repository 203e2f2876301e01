// The sexagenary cycle and the day's almanac facts that follow from it.
// Everything here is an index; texts live in texts.cpp.
#pragma once

namespace tidewell::datagen {

// A stem-branch pair as its position in the cycle of 60 (0 = 甲子).
struct Pillar {
  int index;  // 0-59
  int stem() const { return index % 10; }    // 0 = 甲 ... 9 = 癸
  int branch() const { return index % 12; }  // 0 = 子 ... 11 = 亥
};
Pillar pillar_of(int stem, int branch);  // stem and branch of equal parity

// The day's pillar: 1970-01-01 was 辛巳 (17).
Pillar day_pillar(long day_number);

// The year's pillar for a solar year (from 立春 to 立春): 1984 is 甲子.
Pillar year_pillar(int solar_year);

// The month's pillar: month 0 is the 寅 month (from 立春), 11 the 丑 month;
// its stem follows from the year's stem (甲 and 己 years begin with 丙寅).
Pillar month_pillar(Pillar year, int month_from_yin);
inline int month_branch(int month_from_yin) { return (month_from_yin + 2) % 12; }

// The twelve day officers (建除十二神): 0 = 建 ... 11 = 閉. 建 is the day whose
// branch is the month's branch.
int day_officer(int day_branch, int month_branch);

// The six-of-twelve yellow/black path spirits (黃道黑道十二神), 0 = 青龍,
// 1 = 明堂, 2 = 天刑, 3 = 朱雀, 4 = 金匱, 5 = 天德, 6 = 白虎, 7 = 玉堂,
// 8 = 天牢, 9 = 玄武, 10 = 司命, 11 = 勾陳. `anchor_branch` is the day's
// branch for the spirit of a double-hour, the month's branch for that of a
// day; 青龍 begins at 申 for 子 and 午, and two branches on for each next pair.
int path_spirit(int anchor_branch, int branch);
bool is_yellow_path(int spirit);  // 青龍 明堂 金匱 天德 玉堂 司命

// The pillar of double-hour h (0 = 子, from 23:00 of the evening before) of a
// day: 甲 and 己 days begin with 甲子.
Pillar hour_pillar(Pillar day, int h);

// The pillar that the day clashes with (日沖): the branch opposite and the
// stem the day's stem overcomes (甲 clashes 戊...).
Pillar clash_pillar(Pillar day);
// Direction of the day's 煞: 0 = south (申子辰 days), 1 = east (巳酉丑),
// 2 = north (寅午戌), 3 = west (亥卯未).
int sha_direction(int day_branch);

// The lunar mansion of a day (二十八宿), 0 = 角 ... 27 = 軫; the cycle of 28
// days keeps each mansion on its weekday (角 on Thursdays, 房 on Sundays).
int lunar_mansion(long day_number);

}  // namespace tidewell::datagen
