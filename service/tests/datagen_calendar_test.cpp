// Calendar arithmetic, the sexagenary cycle and the day's computed facts.
#include <gtest/gtest.h>

#include "service/datagen/almanac.hpp"
#include "service/datagen/calendar.hpp"
#include "service/datagen/sexagenary.hpp"
#include "service/datagen/texts.hpp"

namespace tidewell::datagen {
namespace {

TEST(Calendar, DayNumbers) {
  EXPECT_EQ(day_number(1970, 1, 1), 0);
  EXPECT_EQ(day_number(1901, 1, 1), -25202);
  EXPECT_EQ(date_of(-1), (Date{1969, 12, 31}));
  EXPECT_EQ(date_of(day_number(2100, 2, 28) + 1), (Date{2100, 3, 1}));
  EXPECT_EQ(date_of(day_number(2024, 2, 28) + 1), (Date{2024, 2, 29}));
  for (long n = -25202; n < 47482; n += 37) EXPECT_EQ(day_number(date_of(n)), n);
  EXPECT_EQ(day_key(Date{2025, 1, 29}), "2025-01-29");
  EXPECT_EQ(month_day_key(Date{2025, 3, 5}), "03-05");
  EXPECT_EQ(days_in_month(2000, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
}

TEST(Calendar, Weekdays) {
  EXPECT_EQ(weekday(0), 4);                          // 1970-01-01, Thursday
  EXPECT_EQ(weekday(day_number(2026, 1, 4)), 0);     // a Sunday
  EXPECT_EQ(weekday(day_number(2025, 1, 29)), 3);    // a Wednesday
  EXPECT_EQ(weekday(day_number(1901, 1, 1)), 2);     // a Tuesday
}

TEST(Calendar, IsoWeeks) {
  EXPECT_EQ(iso_week({2025, 1, 29}), 5);
  EXPECT_EQ(iso_week({2024, 12, 30}), 1);  // belongs to 2025's week 1
  EXPECT_EQ(iso_week({2021, 1, 3}), 53);   // belongs to 2020's week 53
  EXPECT_EQ(iso_week({2026, 12, 31}), 53);
  EXPECT_EQ(iso_week({2027, 1, 1}), 53);
  EXPECT_EQ(iso_week({2027, 1, 4}), 1);
}

TEST(Calendar, UsWeeks) {
  EXPECT_EQ(us_week({2025, 1, 1}), 1);   // Wednesday
  EXPECT_EQ(us_week({2025, 1, 4}), 1);   // Saturday
  EXPECT_EQ(us_week({2025, 1, 5}), 2);   // Sunday
  EXPECT_EQ(us_week({2025, 1, 29}), 5);
  EXPECT_EQ(us_week({2022, 12, 31}), 53);  // 2022 began on a Saturday
  EXPECT_EQ(us_week({2028, 12, 31}), 54);  // leap year beginning on a Saturday
}

TEST(Sexagenary, Pillars) {
  EXPECT_EQ(day_pillar(day_number(1949, 10, 1)).index, 0);  // 甲子
  EXPECT_EQ(day_pillar(0).index, 17);                        // 1970-01-01 辛巳
  EXPECT_EQ(day_pillar(day_number(2025, 1, 29)).index, 34);  // 戊戌
  EXPECT_EQ(year_pillar(1984).index, 0);                     // 甲子
  EXPECT_EQ(year_pillar(2025).index, 41);                    // 乙巳
  EXPECT_EQ(year_pillar(2026).index, 42);                    // 丙午
  for (int s = 0; s < 10; ++s) {
    for (int b = s % 2; b < 12; b += 2) {
      EXPECT_EQ(pillar_of(s, b).stem(), s);
      EXPECT_EQ(pillar_of(s, b).branch(), b);
    }
  }
  // 甲 and 己 years begin with 丙寅, 乙 and 庚 with 戊寅 (五虎遁).
  EXPECT_EQ(month_pillar(year_pillar(1984), 0).index, pillar_of(2, 2).index);
  EXPECT_EQ(month_pillar(year_pillar(2025), 0).index, pillar_of(4, 2).index);  // 戊寅
  EXPECT_EQ(month_pillar(year_pillar(2025), 11).branch(), 1);                  // 丑
  // 甲 and 己 days begin with 甲子 hours, 戊 and 癸 with 壬子 (五鼠遁).
  EXPECT_EQ(hour_pillar(Pillar{0}, 0).index, 0);
  EXPECT_EQ(hour_pillar(day_pillar(day_number(2025, 1, 29)), 0).stem(), 8);  // 戊 day → 壬子
}

TEST(Sexagenary, OfficersPathSpiritsAndClash) {
  EXPECT_EQ(day_officer(2, 2), 0);   // 寅 day in the 寅 month: 建
  EXPECT_EQ(day_officer(8, 2), 6);   // 申 day in the 寅 month: 破
  EXPECT_EQ(day_officer(1, 2), 11);  // 丑 day in the 寅 month: 閉
  EXPECT_EQ(path_spirit(0, 8), 0);   // 子 anchor: 青龍 at 申
  EXPECT_EQ(path_spirit(2, 0), 0);   // 寅 anchor: 青龍 at 子
  EXPECT_EQ(path_spirit(5, 6), 0);   // 巳 anchor: 青龍 at 午
  int yellow = 0;
  for (int s = 0; s < 12; ++s) yellow += is_yellow_path(s);
  EXPECT_EQ(yellow, 6);
  EXPECT_EQ(clash_pillar(Pillar{30}).index, pillar_of(4, 0).index);  // 甲午 clashes 戊子
  EXPECT_EQ(sha_direction(0), 0);  // 子 day: 煞南
  EXPECT_EQ(sha_direction(6), 2);  // 午 day: 煞北
}

TEST(Sexagenary, MansionsKeepTheirWeekdays) {
  // 角 (0) falls on Thursdays, 房 (3) on Sundays, 畢 (18) on Mondays.
  for (long n = day_number(1901, 1, 1); n < day_number(2101, 1, 1); n += 11) {
    EXPECT_EQ((lunar_mansion(n) + 4) % 7, weekday(n)) << n;
  }
  EXPECT_EQ(lunar_mansion(day_number(2025, 1, 29)), 20);  // 參
  EXPECT_EQ(lunar_mansion(day_number(2025, 1, 30)), 21);
}

TEST(Texts, ActivityKeysCoverTheDayFinder) {
  for (const char* key : {"嫁娶", "納采", "結婚姻", "營建", "修造", "豎柱上樑", "搬移", "入宅", "安床", "入學",
                          "出行", "開市", "開張", "立券交易", "立券", "祭祀", "祈福", "安葬", "破土"}) {
    bool found = false;
    for (int a = 0; a < kActivityCount; ++a) found |= activity_key(static_cast<Activity>(a)) == key;
    EXPECT_TRUE(found) << key;
  }
}

TEST(Texts, NothingFavourableTextsAreExact) {
  EXPECT_EQ(Texts(Lang::ZhHant).nothing_favourable(), "諸事不宜");
  EXPECT_EQ(Texts(Lang::ZhHans).nothing_favourable(), "诸事不宜");
  EXPECT_EQ(Texts(Lang::En).nothing_favourable(), "Nothing favourable today");
  EXPECT_EQ(Texts(Lang::Ja).nothing_favourable(), "本日は万事に不向き");
  EXPECT_EQ(Texts(Lang::Ko).nothing_favourable(), "오늘은 모든 일이 마땅하지 않음");
}

TEST(Texts, LunarDatesAndLabels) {
  EXPECT_EQ(Texts(Lang::ZhHant).lunar_date(1, false, 1), "農曆正月初一");
  EXPECT_EQ(Texts(Lang::ZhHans).lunar_date(6, true, 21), "农历闰六月廿一");
  EXPECT_EQ(Texts(Lang::En).lunar_date(6, true, 3), "Lunar leap month 6, day 3");
  EXPECT_EQ(Texts(Lang::Ja).lunar_date(12, false, 30), "旧暦12月30日");
  EXPECT_EQ(Texts(Lang::Ko).lunar_date(8, false, 15), "음력 8월 15일");
  EXPECT_EQ(Texts(Lang::ZhHant).lunar_grid_label(6, true, 1), "閏六月");
  EXPECT_EQ(Texts(Lang::ZhHant).lunar_grid_label(12, false, 20), "二十");
  EXPECT_EQ(Texts(Lang::ZhHant).header(3, 5), "星期三 · 第5週");
  EXPECT_EQ(Texts(Lang::En).header(3, -1), "Wednesday");
}

}  // namespace
}  // namespace tidewell::datagen
