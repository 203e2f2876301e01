// The holiday dataset: the built-in default passes the dataset's acceptance,
// and the validation catches what it should.
#include "service/server/holidays.hpp"

#include <gtest/gtest.h>

namespace tidewell::service {
namespace {
using Json = nlohmann::ordered_json;

// Parses the built-in dataset text afresh on each call, so every test changes its own copy and
// never one another's.
Json default_dataset() { return Json::parse(default_holiday_dataset()); }

// A dataset with one region and year holding the given items.
Json with_items(const std::string& region, Json items) {
  // Starts from the default so every top-level field stays valid and only the items under test can
  // raise a problem.
  Json d = default_dataset();
  // Emptying the regions leaves the given region as the only one, so any problem found belongs to
  // it.
  d["regions"] = Json::object();
  // Borrows CN's 2026 year whole, source included, even for a region other than CN; only its items
  // are then replaced.
  d["regions"][region]["years"]["2026"] = default_dataset()["regions"]["CN"]["years"]["2026"];
  d["regions"][region]["years"]["2026"]["items"] = std::move(items);
  return d;
}

// The key defaults to "x", which the tests count as a good key, unlike "Bad-Key"; the name carries
// English alone.
Json item(const char* k, const char* from, const char* to, const char* key = "x") {
  return {{"k", k}, {"from", from}, {"to", to}, {"key", key}, {"name", {{"en", "X"}}}};
}

// Compares whole strings, so each test spells out the region, year, item index or date prefix as
// well as the message.
bool has_problem(const Json& d, const std::string& text) {
  for (const std::string& p : holiday_dataset_problems(d)) {
    if (p == text) return true;
  }
  return false;
}

TEST(HolidayDataset, DefaultIsAccepted) {
  const Json d = default_dataset();
  EXPECT_TRUE(holiday_dataset_problems(d).empty());
  EXPECT_TRUE(accept_holiday_dataset(d));
  // The version is compared as a number; a string "6" would not be equal.
  EXPECT_EQ(d["schema"], 1);
  EXPECT_EQ(d["version"], 6);  // above the front end's built-in snapshot's 5
  // Pins the region count, and below the https source link and five titles and five names per
  // item, so a region or language added or dropped shows here.
  EXPECT_EQ(d["regions"].size(), 15u);
  for (const auto& [region, r] : d["regions"].items()) {
    for (const auto& [year, y] : r["years"].items()) {
      EXPECT_TRUE(y["source"]["url"].get<std::string>().starts_with("https://")) << region;
      EXPECT_EQ(y["source"]["title"].size(), 5u) << region;
      for (const auto& i : y["items"]) EXPECT_EQ(i["name"].size(), 5u) << region << " " << i["key"];
    }
  }
}

// Each case spoils one thing on a fresh copy: a string where a number belongs, a missing top-level
// field, a root that is not an object, a name of the wrong type.
TEST(HolidayDataset, AcceptanceRules) {
  Json d = default_dataset();
  d["schema"] = "1";
  EXPECT_FALSE(accept_holiday_dataset(d));
  d = default_dataset();
  d["version"] = "6";
  EXPECT_FALSE(accept_holiday_dataset(d));
  d = default_dataset();
  d.erase("coverage");
  EXPECT_FALSE(accept_holiday_dataset(d));
  EXPECT_FALSE(accept_holiday_dataset(Json(nullptr)));
  EXPECT_FALSE(accept_holiday_dataset(Json::array()));
  d = default_dataset();
  d["regions"]["CN"]["years"]["2026"]["items"][0]["name"]["en"] = 5;  // the walk fails
  EXPECT_FALSE(accept_holiday_dataset(d));
}

TEST(HolidayDataset, ValidationProblems) {
  // Passes: December 31 to January 13 is 14 days counted inclusively, and an item may run from the
  // year's last day into the next.
  EXPECT_TRUE(holiday_dataset_problems(with_items("CN", {item("off", "2026-12-31", "2027-01-13")})).empty());
  // Starts in the next year well past the window that the previous case stays inside.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2027-01-20", "2027-02-01")}), "CN 2026 #0 越出年度窗口"));
  // March 1 to 16 inclusive is 16 days, one past the limit.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2026-03-01", "2026-03-16")}), "CN 2026 #0 超过 15 天"));
  // 2026-01-04 is a Sunday, so only the rule against HK work days can fire.
  EXPECT_TRUE(has_problem(with_items("HK", {item("work", "2026-01-04", "2026-01-04")}), "HK 2026 #0 HK 没有补班"));
  // 2026-01-07 is a Wednesday, so a CN work day there fails the weekend rule.
  EXPECT_TRUE(has_problem(with_items("CN", {item("work", "2026-01-07", "2026-01-07")}), "CN 2026 #0 补班不在周末"));
  // The work day falls inside the off range of January 3 to 5; the clash is reported by its date
  // rather than by item index.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2026-01-03", "2026-01-05"), item("work", "2026-01-04", "2026-01-04")}),
                          "CN 2026 2026-01-04 既休又班"));
  // The second item shares May 2 and 3 with the first: one problem per shared date, both charged
  // to the later item, #1.
  const Json overlap = with_items("CN", {item("off", "2026-05-01", "2026-05-03"), item("off", "2026-05-02", "2026-05-05")});
  EXPECT_TRUE(has_problem(overlap, "CN 2026 #1 区间重叠 2026-05-02"));
  EXPECT_TRUE(has_problem(overlap, "CN 2026 #1 区间重叠 2026-05-03"));
  // The month lacks its leading zero, so the date is refused.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2026-2-03", "2026-02-03")}), "CN 2026 #0 日期"));
  // The range ends before it starts.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2026-02-05", "2026-02-03")}), "CN 2026 #0 先后"));
  // A key with capitals and a hyphen is refused.
  EXPECT_TRUE(has_problem(with_items("CN", {item("off", "2026-02-03", "2026-02-03", "Bad-Key")}), "CN 2026 #0 键"));
  // A kind other than "off" or "work" is reported with its value quoted.
  EXPECT_TRUE(has_problem(with_items("CN", {item("day", "2026-02-03", "2026-02-03")}), "CN 2026 #0 类型 \"day\""));
  // A year with no items is itself a problem.
  EXPECT_TRUE(has_problem(with_items("CN", Json::array()), "CN 2026 0 条"));
  Json blank = with_items("CN", {item("off", "2026-02-03", "2026-02-03")});
  // Whitespace-only and empty names both count as none.
  blank["regions"]["CN"]["years"]["2026"]["items"][0]["name"] = {{"en", "  "}, {"ja", ""}};
  EXPECT_TRUE(has_problem(blank, "CN 2026 #0 无名称"));
  Json bad_year = default_dataset();
  // A year key that is not all digits is reported under its region with no item index.
  bad_year["regions"]["JP"]["years"]["2026a"] = bad_year["regions"]["JP"]["years"]["2026"];
  EXPECT_TRUE(has_problem(bad_year, "JP 年份 2026a"));
}

TEST(HolidayDataset, EntityTags) {
  // Tags come from the body alone: quoted, different for different bodies and the same for the
  // same body.
  const auto a = HolidayDataset::from_body("{\"version\":1}");
  const auto b = HolidayDataset::from_body("{\"version\":2}");
  EXPECT_EQ(a.etag.front(), '"');
  EXPECT_EQ(a.etag.back(), '"');
  EXPECT_NE(a.etag, b.etag);
  EXPECT_EQ(a.etag, HolidayDataset::from_body("{\"version\":1}").etag);
  // Matching ignores a weak "W/" prefix, finds the tag in a comma-separated list and takes "*" for
  // any tag; an empty header matches nothing.
  EXPECT_TRUE(if_none_match_matches(a.etag, a.etag));
  EXPECT_TRUE(if_none_match_matches("W/" + a.etag, a.etag));
  EXPECT_TRUE(if_none_match_matches("\"x\", " + a.etag, a.etag));
  EXPECT_TRUE(if_none_match_matches("*", a.etag));
  EXPECT_FALSE(if_none_match_matches(b.etag, a.etag));
  EXPECT_FALSE(if_none_match_matches("", a.etag));
}

}  // namespace
}  // namespace tidewell::service
