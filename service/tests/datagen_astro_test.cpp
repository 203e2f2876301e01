// Solar terms and new moons against published values, and the lunar tables
// against Debian's python3-lunardate (an independent month table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "service/datagen/astro.hpp"
#include "service/datagen/calendar.hpp"
#include "service/tests/data_files.hpp"

namespace tidewell::datagen {
namespace {
using testing::read_gz_json;

// "YYYY-MM-DD HH:MM" of an instant in a zone, truncated to the minute.
std::string local_time(double jd_tt, int offset_hours) {
  const int minutes = local_minutes(jd_tt, offset_hours);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d:%02d", day_key(date_of(local_day(jd_tt, offset_hours))).c_str(),
                minutes / 60, minutes % 60);
  return buf;
}

TEST(Astro, DeltaT) {
  EXPECT_NEAR(delta_t_seconds(2000.0), 63.86, 1e-9);
  EXPECT_NEAR(delta_t_seconds(1900.0), -2.79, 1e-9);
  EXPECT_NEAR(delta_t_seconds(2025.0), 74.47, 0.01);
  EXPECT_NEAR(delta_t_seconds(1950.0), 29.07, 1e-9);
}

TEST(Astro, JulianDays) {
  EXPECT_DOUBLE_EQ(julian_day(2000, 1, 1.5), 2451545.0);
  EXPECT_DOUBLE_EQ(julian_day(1957, 10, 4.81), 2436116.31);  // Meeus example 7.a
}

// New moons of 2025, Universal Time to the minute (as the almanacs publish
// them, rounded): the computed instant lies within a minute of each.
TEST(Astro, NewMoonsOf2025) {
  const char* published[] = {"2025-01-29 12:36", "2025-02-28 00:45", "2025-03-29 10:58", "2025-04-27 19:31",
                             "2025-05-27 03:02", "2025-06-25 10:31", "2025-07-24 19:11", "2025-08-23 06:06",
                             "2025-09-21 19:54", "2025-10-21 12:25", "2025-11-20 06:47", "2025-12-20 01:43"};
  for (const char* text : published) {
    int y, mo, d, h, mi;
    ASSERT_EQ(std::sscanf(text, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi), 5);
    const double jd_ut = julian_day(y, mo, d + (h + mi / 60.0) / 24.0);
    const double computed = tt_to_ut(new_moon_near(ut_to_tt(jd_ut)));
    EXPECT_NEAR((computed - jd_ut) * 1440.0, 0.0, 1.0) << text;
  }
  // Meeus example 49.a: 1977 February 18, 3h37m40s TD (the exact value).
  EXPECT_NEAR((new_moon_near(2443192.65) - julian_day(1977, 2, 18 + (3 + 37 / 60.0 + 40 / 3600.0) / 24)) * 86400,
              0.0, 5.0);
}

TEST(Astro, SolarTermsOfPublishedDates) {
  // Dates and times (UTC+8) as the Hong Kong Observatory and the Purple
  // Mountain Observatory publish them; times truncated to the minute, within
  // a minute of the published rounded ones.
  struct Case {
    int year, index;
    const char* local;  // UTC+8
  };
  const Case cases[] = {
      {2025, 0, "2025-01-05 10:32"},  {2025, 2, "2025-02-03 22:10"},  {2025, 5, "2025-03-20 17:01"},
      {2025, 6, "2025-04-04 20:48"},  {2025, 11, "2025-06-21 10:42"}, {2025, 17, "2025-09-23 02:19"},
      {2025, 23, "2025-12-21 23:02"}, {2024, 2, "2024-02-04 16:27"},  {2000, 5, "2000-03-20 15:35"},
  };
  for (const Case& c : cases) {
    const double guess = julian_day(c.year, 1, 5.5) + c.index * 15.2184;
    const double moment = sun_longitude_moment(term_longitude(c.index), guess);
    EXPECT_EQ(local_time(moment, 8), c.local) << c.year << " term " << c.index;
  }
  // The 2025 winter solstice falls on 21 December in China and on 22
  // December (00:02) in Japan and Korea.
  const double solstice = sun_longitude_moment(270, julian_day(2025, 12, 21));
  EXPECT_EQ(local_time(solstice, 9), "2025-12-22 00:02");
}

// Lunar month rows of a generated table, keyed by (year, month, leap).
using Row = std::tuple<int, int, int>;
std::map<Row, nlohmann::json> rows_by_key(const nlohmann::json& rows) {
  std::map<Row, nlohmann::json> out;
  for (const auto& r : rows) out[{r[0].get<int>(), r[1].get<int>(), r[2].get<int>()}] = r;
  return out;
}

TEST(LunarTables, WellFormedAndContiguous) {
  for (const char* name : {"china", "japan", "korea"}) {
    const auto rows = read_gz_json(std::string("lunar-") + name + ".json.gz");
    ASSERT_TRUE(rows.is_array());
    EXPECT_EQ(rows.front()[0], 1901);
    EXPECT_EQ(rows.front()[1], 1);
    EXPECT_EQ(rows.back()[0], 2099);
    EXPECT_EQ(rows.back()[1], 12);
    std::map<int, int> months_per_year, leaps_per_year;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      ASSERT_EQ(r.size(), 5u);
      const int length = r[4];
      EXPECT_TRUE(length == 29 || length == 30);
      ++months_per_year[r[0]];
      leaps_per_year[r[0]] += r[2].get<int>();
      if (i + 1 < rows.size()) {
        const std::string start = r[3], next = rows[i + 1][3];
        const long a = day_number(std::stoi(start.substr(0, 4)), std::stoi(start.substr(5, 2)), std::stoi(start.substr(8, 2)));
        const long b = day_number(std::stoi(next.substr(0, 4)), std::stoi(next.substr(5, 2)), std::stoi(next.substr(8, 2)));
        EXPECT_EQ(b - a, length) << name << " " << start;  // months follow each other without gap
      }
    }
    EXPECT_EQ(months_per_year.size(), 199u);
    for (const auto& [year, count] : months_per_year) {
      EXPECT_EQ(count, 12 + leaps_per_year[year]) << name << " " << year;
      EXPECT_LE(leaps_per_year[year], 1);
    }
  }
  // Japan and Korea are both reckoned at UTC+9.
  EXPECT_EQ(read_gz_json("lunar-japan.json.gz"), read_gz_json("lunar-korea.json.gz"));
}

TEST(LunarTables, WellKnownDates) {
  const auto china = rows_by_key(read_gz_json("lunar-china.json.gz"));
  auto start = [&](int y, int m, int leap) { return china.at({y, m, leap})[3].get<std::string>(); };
  EXPECT_EQ(start(2025, 1, 0), "2025-01-29");  // Lunar New Year 2025
  EXPECT_EQ(start(2025, 6, 1), "2025-07-25");  // leap sixth month of 2025
  EXPECT_EQ(start(2020, 4, 1), "2020-05-23");
  EXPECT_EQ(start(2023, 2, 1), "2023-03-22");
  EXPECT_EQ(start(2028, 5, 1), "2028-06-23");
  EXPECT_EQ(start(2031, 3, 1), "2031-04-22");
  EXPECT_EQ(start(2033, 11, 1), "2033-12-22");  // the "2033 problem": a leap eleventh month
  EXPECT_EQ(start(2024, 1, 0), "2024-02-10");
  EXPECT_EQ(start(2026, 1, 0), "2026-02-17");
  for (int y : {2020, 2023, 2025, 2028, 2031, 2033}) {
    int leaps = 0;
    for (int m = 1; m <= 12; ++m) leaps += china.count({y, m, 1});
    EXPECT_EQ(leaps, 1) << y;
  }
}

// Months whose first day differs from python3-lunardate's table, with the
// reason. Every other month of 1901-2099 must agree exactly.
struct Disagreement {
  Row month;
  const char* ours;
  const char* reference;
  const char* reason;
};
const Disagreement kKnownDisagreements[] = {
    {{1914, 10, 0}, "1914-11-18", "1914-11-17",
     "new moon 00:01 UTC+8; before 1929 China reckoned in Beijing mean time (UTC+7:46), where it is 23:47 of the 17th"},
    {{1916, 1, 0}, "1916-02-04", "1916-02-03", "new moon 00:05 UTC+8, 23:51 Beijing mean time (as above)"},
    {{1920, 10, 0}, "1920-11-11", "1920-11-10", "new moon 00:04 UTC+8, 23:50 Beijing mean time (as above)"},
    {{1933, 6, 0}, "1933-07-23", "1933-07-22",
     "new moon 00:03 UTC+8; the reference follows an older computation (another common table, 0x16a95, agrees with us)"},
    {{1954, 11, 0}, "1954-11-25", "1954-11-26",
     "new moon 20:30 UTC+8 on the 25th; lunardate's 0x0a5d0 swaps the 10th and 11th month lengths (common tables: 0x0a5b0)"},
    {{1956, 11, 0}, "1956-12-02", "1956-12-03",
     "new moon 16:12 UTC+8 on the 2nd; lunardate's 0x052d0 against the common 0x052b0 (as above)"},
    {{1978, 8, 0}, "1978-09-03", "1978-09-02",
     "new moon 00:08 UTC+8 on the 3rd; lunardate's 0x0b5a0 against the common 0x0b6a0, which agrees with us"},
    {{2057, 9, 0}, "2057-09-29", "2057-09-28",
     "new moon 00:00:02 UTC+8, seconds after midnight, far inside the uncertainty of Delta T in 2057"},
};

nlohmann::json lunardate_reference() {
  const std::string command = std::string("/usr/bin/python3 ") + TIDEWELL_LUNARDATE_SCRIPT + " 1901 2099";
  return nlohmann::json::parse(testing::command_output(command));
}

TEST(LunarTables, ChinaAgreesWithPythonLunardate) {
  const auto ours = rows_by_key(read_gz_json("lunar-china.json.gz"));
  const auto reference = rows_by_key(lunardate_reference());
  ASSERT_EQ(ours.size(), reference.size());
  std::map<Row, const Disagreement*> known;
  for (const Disagreement& d : kKnownDisagreements) known[d.month] = &d;
  std::set<Row> seen;
  for (const auto& [key, row] : reference) {
    ASSERT_TRUE(ours.count(key)) << "missing month " << row.dump();  // same months, same leap months
    const std::string a = ours.at(key)[3], b = row[3];
    if (a == b) continue;
    auto it = known.find(key);
    ASSERT_NE(it, known.end()) << "unexplained disagreement: ours " << ours.at(key).dump() << ", lunardate "
                               << row.dump();
    EXPECT_EQ(a, it->second->ours);
    EXPECT_EQ(b, it->second->reference);
    seen.insert(key);
  }
  EXPECT_EQ(seen.size(), std::size(kKnownDisagreements)) << "a listed disagreement no longer occurs";
}

}  // namespace
}  // namespace tidewell::datagen
