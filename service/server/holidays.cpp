/*
 * Validates and serves the holiday dataset. from_body fixes the served bytes together with their
 * gzip copy and entity tag. holiday_dataset_problems walks regions, then years in ascending order,
 * then items, and collects one text per broken rule instead of stopping at the first.
 * accept_holiday_dataset adds the top-level checks on top of that walk. Day keys are compared as
 * strings, which sort as dates because of their fixed zero-padded form, and also as day numbers.
 */
#include "service/server/holidays.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <set>

#include "service/common/civil_days.hpp"
#include "service/common/gzip.hpp"
#include "service/common/hash.hpp"

namespace tidewell::service {

HolidayDataset HolidayDataset::from_body(std::string body) {
  HolidayDataset d;
  // The tag is a hash of the uncompressed body, in quotes as a strong entity tag.
  d.etag = "\"" + hex64(fnv1a64(body)) + "\"";
  d.gzip = gzip_compress(body, 9);
  d.body = std::move(body);
  return d;
}

namespace {

using Json = nlohmann::ordered_json;

// validDayKey: four digits, "-", two digits, "-", two digits, month 1-12,
// day 1-31 (not compared with the month's length).
bool valid_day_key(const Json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  // Only positions and ranges are checked, so "2025-02-30" passes, because the day is compared
  // with 31 alone.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  const int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Day number of a day key (days past the end of a month roll over).
long day_number_of(const std::string& key) {
  return days_from_civil(std::stoi(key.substr(0, 4)), std::stoi(key.substr(5, 2)), std::stoi(key.substr(8, 2)));
}

std::string key_of_day(long z) {
  const CivilDate c = civil_from_days(z);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

// daysInRange: every day from `from` to `to`, empty when reversed or 400
// days or more apart.
std::vector<std::string> days_in_range(const std::string& from, const std::string& to) {
  const long a = day_number_of(from), b = day_number_of(to);
  std::vector<std::string> days;
  // The cap bounds the list one item can produce; "2024-12-30" to "2025-01-02" gives four keys.
  if (b < a || b - a >= 400) return days;
  for (long d = a; d <= b; ++d) days.push_back(key_of_day(d));
  return days;
}

int weekday_of(const std::string& key) {
  // 0 stands for Sunday and 6 for Saturday. % is negative for days before 1970, which is why 7 is
  // added. Day 2 (1970-01-03) gives (2 + 11) % 7 = 6.
  return static_cast<int>(((day_number_of(key) % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::vector<std::string> holiday_dataset_problems(const Json& dataset) {
  std::vector<std::string> problems;
  const Json& regions = dataset.at("regions");
  for (auto region = regions.begin(); region != regions.end(); ++region) {
    const std::string r = region.key();
    if (region->is_null()) throw std::runtime_error("region is null");
    // A region without years adds nothing, and neither does one that is not an object, since
    // contains is false for it.
    if (!region->contains("years")) continue;
    const Json& years = region->at("years");
    // Years in ascending order; a key that is no integer is reported first.
    std::vector<std::pair<long, std::string>> ordered;
    for (auto year = years.begin(); year != years.end(); ++year) {
      const std::string k = year.key();
      size_t used = 0;
      long y = 0;
      try {
        y = std::stol(k, &used);
      } catch (...) {
        used = 0;
      }
      // A key counts as a year only when std::stol reads all of it: "2025" passes, while "2025a"
      // and "" are reported.
      if (used == 0 || used != k.size()) {
        problems.push_back(r + " 年份 " + k);
        continue;
      }
      ordered.push_back({y, k});
    }
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [y, k] : ordered) {
      const Json& year = years.at(k);
      if (year.is_null()) throw std::runtime_error("year is null");
      const std::string ry = r + " " + std::to_string(y);
      // A year with no items and a year with an empty list are reported alike, as is a year that
      // is not an object. Items of any other type reach the throw below.
      if (!year.contains("items") || (year.at("items").is_array() && year.at("items").empty())) {
        problems.push_back(ry + " 0 条");
        continue;
      }
      const Json& items = year.at("items");
      if (!items.is_array()) throw std::runtime_error("items is no list");
      std::set<std::string> off_days;
      std::vector<std::string> work_days;
      char lower[32], upper[32];
      // For 2025 the window runs from "2024-12-01" to "2026-01-31", and it is compared as strings.
      std::snprintf(lower, sizeof lower, "%04ld-12-01", y - 1);
      std::snprintf(upper, sizeof upper, "%04ld-01-31", y + 1);
      for (size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        if (item.is_null() || !item.is_object()) throw std::runtime_error("item is no object");
        const std::string label = ry + " #" + std::to_string(i);
        const Json from_v = item.value("from", Json()), to_v = item.value("to", Json());
        if (!valid_day_key(from_v) || !valid_day_key(to_v)) {
          problems.push_back(label + " 日期");
          continue;
        }
        const std::string from = from_v, to = to_v;
        if (from > to) {
          problems.push_back(label + " 先后");
          continue;
        }
        // Both ends count: 01-01 to 01-15 is 15 days and passes, but 01-16 is reported. The item
        // is still checked further.
        if (day_number_of(to) - day_number_of(from) + 1 > 15) problems.push_back(label + " 超过 15 天");
        if (from < lower || to > upper) problems.push_back(label + " 越出年度窗口");
        const Json key = item.value("key", Json());
        // A key has 1 to 32 characters, each a lowercase ASCII letter or '_'.
        const bool key_ok = key.is_string() && !key.get_ref<const std::string&>().empty() &&
                            key.get_ref<const std::string&>().size() <= 32 &&
                            std::all_of(key.get_ref<const std::string&>().begin(),
                                        key.get_ref<const std::string&>().end(),
                                        [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
        if (!key_ok) problems.push_back(label + " 键");
        bool named = false;
        if (item.contains("name") && item.at("name").is_object()) {
          for (const auto& [lang, name] : item.at("name").items()) {
            if (!name.is_string()) throw std::runtime_error("name value is no text");
            // One non-blank name in any language is enough; a name that is not text throws instead
            // of adding a problem.
            if (!blank(name.get<std::string>())) named = true;
          }
        }
        if (!named) problems.push_back(label + " 无名称");
        const std::string k = item.value("k", Json()).is_string() ? item.at("k").get<std::string>() : "";
        if (k == "off") {
          for (const std::string& d : days_in_range(from, to)) {
            // off_days spans every item of the year, so a day shared by two items is reported once
            // for the later item.
            if (off_days.count(d)) problems.push_back(label + " 区间重叠 " + d);
            off_days.insert(d);
          }
        } else if (k == "work") {
          if (from != to) problems.push_back(label + " 补班多于一天");
          // Only CN and TW may have work days. The weekday test looks at from alone, even when the
          // item spans more days.
          if (r != "CN" && r != "TW") problems.push_back(label + " " + r + " 没有补班");
          const int wd = weekday_of(from);
          if (wd != 0 && wd != 6) problems.push_back(label + " 补班不在周末");
          work_days.push_back(from);
        } else {
          problems.push_back(label + " 类型 " + (item.contains("k") ? item.at("k").dump() : "undefined"));
        }
      }
      // This runs after all items, so a work day listed before the off range that covers it is
      // still caught.
      for (const std::string& w : work_days) {
        if (off_days.count(w)) problems.push_back(ry + " " + w + " 既休又班");
      }
    }
  }
  return problems;
}

bool accept_holiday_dataset(const Json& d) {
  try {
    if (!d.is_object()) return false;
    if (!d.contains("schema") || !d.at("schema").is_number() || d.at("schema") != 1) return false;
    if (!d.contains("version") || !d.at("version").is_number()) return false;
    for (const char* field : {"regions", "coverage"}) {
      if (!d.contains(field)) return false;
      const Json& v = d.at(field);
      // A field is refused when it is null, false, zero or an empty string; an empty object or
      // list passes here.
      if (v.is_null() || (v.is_boolean() && !v.get<bool>()) || (v.is_number() && v == 0) ||
          (v.is_string() && v.get_ref<const std::string&>().empty())) {
        return false;
      }
    }
    return holiday_dataset_problems(d).empty();
  } catch (...) {
    return false;
  }
}

bool if_none_match_matches(std::string_view header, std::string_view etag) {
  auto strip_weak = [](std::string_view t) {
    return t.starts_with("W/") ? t.substr(2) : t;
  };
  const std::string_view target = strip_weak(etag);
  size_t start = 0;
  // The <= lets the piece after the last comma be examined; an empty header gives one empty piece
  // and no match.
  while (start <= header.size()) {
    size_t comma = header.find(',', start);
    if (comma == std::string_view::npos) comma = header.size();
    std::string_view tag = header.substr(start, comma - start);
    while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
    // Tags are compared with their quotes: W/"ab" matches "ab", but bare ab does not. Empty pieces
    // from doubled commas are skipped.
    if (tag == "*" || (!tag.empty() && strip_weak(tag) == target)) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace tidewell::service
