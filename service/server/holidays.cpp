#include "service/server/holidays.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <set>

#include "service/common/hash.hpp"

namespace tidewell::service {

HolidayDataset HolidayDataset::from_body(std::string body) {
  HolidayDataset d;
  d.etag = "\"" + hex64(fnv1a64(body)) + "\"";
  d.body = std::move(body);
  return d;
}

std::string sample_holiday_dataset() {
  return R"json({
  "schema": 1,
  "version": 2,
  "generated_at": "2026-12-01T00:00:00Z",
  "coverage": {"from": 2026},
  "regions": {
    "CN": {"years": {"2026": {
      "rev": 1,
      "source": {
        "title": {"en": "General Office of the State Council: 2026 public holiday arrangements",
                  "zh-Hant": "國務院辦公廳關於2026年部分節假日安排的通知",
                  "zh-Hans": "国务院办公厅关于2026年部分节假日安排的通知",
                  "ja": "国務院弁公庁 2026年の祝日配置に関する通知",
                  "ko": "국무원 판공청 2026년 공휴일 배정 통지"},
        "url": "https://www.gov.cn/",
        "published_on": "2025-11-04",
        "checked_at": "2026-12-01"
      },
      "items": [
        {"k": "off", "from": "2026-01-01", "to": "2026-01-03", "key": "new_year",
         "name": {"en": "New Year's Day", "zh-Hant": "元旦", "zh-Hans": "元旦", "ja": "元日", "ko": "신정"}},
        {"k": "work", "from": "2026-01-04", "to": "2026-01-04", "key": "new_year_work", "for": "new_year",
         "name": {"en": "Make-up working day", "zh-Hant": "元旦補班", "zh-Hans": "元旦补班", "ja": "元日の振替出勤日", "ko": "신정 대체 근무일"}},
        {"k": "work", "from": "2026-02-14", "to": "2026-02-14", "key": "spring_festival_work", "for": "spring_festival",
         "name": {"en": "Make-up working day", "zh-Hant": "春節補班", "zh-Hans": "春节补班", "ja": "春節の振替出勤日", "ko": "춘절 대체 근무일"}},
        {"k": "off", "from": "2026-02-15", "to": "2026-02-23", "key": "spring_festival",
         "name": {"en": "Spring Festival", "zh-Hant": "春節", "zh-Hans": "春节", "ja": "春節", "ko": "춘절"}},
        {"k": "work", "from": "2026-02-28", "to": "2026-02-28", "key": "spring_festival_work", "for": "spring_festival",
         "name": {"en": "Make-up working day", "zh-Hant": "春節補班", "zh-Hans": "春节补班", "ja": "春節の振替出勤日", "ko": "춘절 대체 근무일"}}
      ]
    }}},
    "JP": {"years": {"2026": {
      "rev": 1,
      "source": {
        "title": {"en": "Cabinet Office: National Holidays", "zh-Hant": "內閣府：國民節日",
                  "zh-Hans": "内阁府：国民节日", "ja": "内閣府「国民の祝日について」", "ko": "내각부: 국민의 축일"},
        "url": "https://www8.cao.go.jp/chosei/shukujitsu/gaiyou.html",
        "published_on": null,
        "checked_at": "2026-12-01"
      },
      "items": [
        {"k": "off", "from": "2026-01-01", "to": "2026-01-01", "key": "new_years_day",
         "name": {"en": "New Year's Day", "zh-Hant": "元日", "zh-Hans": "元日", "ja": "元日", "ko": "설날(양력)"}},
        {"k": "off", "from": "2026-01-12", "to": "2026-01-12", "key": "coming_of_age_day",
         "name": {"en": "Coming of Age Day", "zh-Hant": "成人之日", "zh-Hans": "成人之日", "ja": "成人の日", "ko": "성인의 날"}},
        {"k": "off", "from": "2026-02-11", "to": "2026-02-11", "key": "national_foundation_day",
         "name": {"en": "National Foundation Day", "zh-Hant": "建國紀念之日", "zh-Hans": "建国纪念之日", "ja": "建国記念の日", "ko": "건국기념일"}},
        {"k": "off", "from": "2026-02-23", "to": "2026-02-23", "key": "emperors_birthday",
         "name": {"en": "The Emperor's Birthday", "zh-Hant": "天皇誕生日", "zh-Hans": "天皇诞生日", "ja": "天皇誕生日", "ko": "천황 탄생일"}},
        {"k": "off", "from": "2026-05-03", "to": "2026-05-03", "key": "constitution_day",
         "name": {"en": "Constitution Memorial Day", "zh-Hant": "憲法紀念日", "zh-Hans": "宪法纪念日", "ja": "憲法記念日", "ko": "헌법기념일"}},
        {"k": "off", "from": "2026-05-04", "to": "2026-05-04", "key": "greenery_day",
         "name": {"en": "Greenery Day", "zh-Hant": "綠之日", "zh-Hans": "绿之日", "ja": "みどりの日", "ko": "녹색의 날"}},
        {"k": "off", "from": "2026-05-05", "to": "2026-05-05", "key": "childrens_day",
         "name": {"en": "Children's Day", "zh-Hant": "兒童節", "zh-Hans": "儿童节", "ja": "こどもの日", "ko": "어린이날"}},
        {"k": "off", "from": "2026-05-06", "to": "2026-05-06", "key": "substitute_holiday", "substitute": true, "for": "constitution_day",
         "name": {"en": "Substitute holiday", "zh-Hant": "補假", "zh-Hans": "补休", "ja": "振替休日", "ko": "대체 휴일"}}
      ]
    }}},
    "US": {"years": {"2026": {
      "rev": 1,
      "source": {
        "title": {"en": "U.S. Office of Personnel Management: Federal Holidays", "zh-Hant": "美國人事管理局：聯邦假日",
                  "zh-Hans": "美国人事管理局：联邦假日", "ja": "米国人事管理局：連邦祝日", "ko": "미국 인사관리처: 연방 공휴일"},
        "url": "https://www.opm.gov/policy-data-oversight/pay-leave/federal-holidays/",
        "published_on": "2025-01-01",
        "checked_at": "2026-12-01"
      },
      "items": [
        {"k": "off", "from": "2026-01-01", "to": "2026-01-01", "key": "new_years_day",
         "name": {"en": "New Year's Day", "zh-Hant": "元旦", "zh-Hans": "元旦", "ja": "元日", "ko": "새해 첫날"}},
        {"k": "off", "from": "2026-07-03", "to": "2026-07-03", "key": "substitute_holiday", "substitute": true, "for": "independence_day",
         "name": {"en": "Independence Day (observed)", "zh-Hant": "獨立紀念日補假", "zh-Hans": "独立日补休", "ja": "独立記念日の振替休日", "ko": "독립기념일 대체 휴일"}},
        {"k": "off", "from": "2026-07-04", "to": "2026-07-04", "key": "independence_day",
         "name": {"en": "Independence Day", "zh-Hant": "獨立紀念日", "zh-Hans": "独立日", "ja": "独立記念日", "ko": "독립기념일"}},
        {"k": "off", "from": "2026-12-25", "to": "2026-12-25", "key": "christmas_day",
         "name": {"en": "Christmas Day", "zh-Hant": "聖誕節", "zh-Hans": "圣诞节", "ja": "クリスマス", "ko": "성탄절"}}
      ]
    }}}
  }
}
)json";
}

namespace {

using Json = nlohmann::ordered_json;

// validDayKey: four digits, "-", two digits, "-", two digits, month 1-12,
// day 1-31 (not compared with the month's length).
bool valid_day_key(const Json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  const int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Day number of a day key (days past the end of a month roll over).
long day_number_of(const std::string& key) {
  int y = std::stoi(key.substr(0, 4)), m = std::stoi(key.substr(5, 2));
  const int d = std::stoi(key.substr(8, 2));
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

std::string key_of_day(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", yoe + era * 400 + (m <= 2), m, d);
  return buf;
}

// daysInRange: every day from `from` to `to`, empty when reversed or 400
// days or more apart.
std::vector<std::string> days_in_range(const std::string& from, const std::string& to) {
  const long a = day_number_of(from), b = day_number_of(to);
  std::vector<std::string> days;
  if (b < a || b - a >= 400) return days;
  for (long d = a; d <= b; ++d) days.push_back(key_of_day(d));
  return days;
}

int weekday_of(const std::string& key) {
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
      if (!year.contains("items") || (year.at("items").is_array() && year.at("items").empty())) {
        problems.push_back(ry + " 0 条");
        continue;
      }
      const Json& items = year.at("items");
      if (!items.is_array()) throw std::runtime_error("items is no list");
      std::set<std::string> off_days;
      std::vector<std::string> work_days;
      char lower[32], upper[32];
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
        if (day_number_of(to) - day_number_of(from) + 1 > 15) problems.push_back(label + " 超过 15 天");
        if (from < lower || to > upper) problems.push_back(label + " 越出年度窗口");
        const Json key = item.value("key", Json());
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
            if (!blank(name.get<std::string>())) named = true;
          }
        }
        if (!named) problems.push_back(label + " 无名称");
        const std::string k = item.value("k", Json()).is_string() ? item.at("k").get<std::string>() : "";
        if (k == "off") {
          for (const std::string& d : days_in_range(from, to)) {
            if (off_days.count(d)) problems.push_back(label + " 区间重叠 " + d);
            off_days.insert(d);
          }
        } else if (k == "work") {
          if (from != to) problems.push_back(label + " 补班多于一天");
          if (r != "CN" && r != "TW") problems.push_back(label + " " + r + " 没有补班");
          const int wd = weekday_of(from);
          if (wd != 0 && wd != 6) problems.push_back(label + " 补班不在周末");
          work_days.push_back(from);
        } else {
          problems.push_back(label + " 类型 " + (item.contains("k") ? item.at("k").dump() : "undefined"));
        }
      }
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
  while (start <= header.size()) {
    size_t comma = header.find(',', start);
    if (comma == std::string_view::npos) comma = header.size();
    std::string_view tag = header.substr(start, comma - start);
    while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
    if (tag == "*" || (!tag.empty() && strip_weak(tag) == target)) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace tidewell::service
