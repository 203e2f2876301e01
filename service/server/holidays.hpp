// The holiday dataset served at /api/v1/holidays (schema 1).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tidewell::service {

// A dataset as served: the exact bytes and their strong entity tag.
struct HolidayDataset {
  std::string body;
  std::string gzip;  // the body compressed, made once with the dataset
  std::string etag;  // "\"<16 hex digits>\"": a hash of the bytes
  static HolidayDataset from_body(std::string body);
};

// The dataset served when no --holidays file is given: a copy of the front
// end's built-in snapshot with a higher version (4 against 3), so a program
// that has only the snapshot downloads, stores and installs it. Compiled in
// from service/data/holidays.json.
std::string default_holiday_dataset();

// The dataset's validation rules, written independently of the front end's: the
// list of problem texts (empty when sound). Throws on a structure the walk
// cannot read.
std::vector<std::string> holiday_dataset_problems(const nlohmann::ordered_json& dataset);
// The acceptance test: schema exactly 1, a numeric version, regions and
// coverage present, and no problem (an exception counts as one).
bool accept_holiday_dataset(const nlohmann::ordered_json& dataset);

// Whether an If-None-Match header value matches an entity tag: "*", or any
// of its comma-separated tags by weak comparison (W/ ignored).
bool if_none_match_matches(std::string_view header, std::string_view etag);

}  // namespace tidewell::service
