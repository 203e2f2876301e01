// The sample data packs, the lunar tables and the pack index.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/datagen/almanac.hpp"
#include "service/datagen/texts.hpp"

namespace tidewell::datagen {

// The six UI languages and nine settings regions of the program.
constexpr std::array<std::string_view, 6> kUiLanguages = {"zh-Hant", "zh-HK", "zh-Hans", "en", "ja", "ko"};
constexpr std::array<std::string_view, 9> kRegions = {"taiwan", "hongKong", "macau",  "mainland", "singapore",
                                                      "malaysia", "japan",  "korea", "overseas"};

// A pack: one text language and one zone (the zone decides the lunar months,
// the solar terms' days and moments). Packs are shared between the UI
// languages and regions whose content is the same: "zh-HK" reads the
// zh-Hant packs, and every region but japan and korea (UTC+9) uses UTC+8.
struct PackSpec {
  std::string name;  // e.g. "zh-Hant-utc8"
  Lang lang;
  int offset_hours;
};
std::vector<PackSpec> pack_specs();
std::string pack_for(std::string_view ui_language, std::string_view region);

// The lunar tables: name ("china", "japan", "korea") and zone.
struct LunarTableSpec {
  std::string name;
  int offset_hours;
};
std::vector<LunarTableSpec> lunar_table_specs();
constexpr int kLunarFirstYear = 1901;
constexpr int kLunarLastYear = 2099;

// Interns texts into a pack's string table.
class StringTable {
 public:
  int index(const std::string& text);
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::unordered_map<std::string, int> index_;
  std::vector<std::string> texts_;
};

// The CompactDayRecord of a day as JSON text.
std::string day_record_json(const DayFacts& facts, const DaySelection& rules, const Texts& texts,
                            int offset_hours, StringTable& strings);

// The rows of a lunar table file as JSON text.
std::string lunar_table_json(const std::vector<LunarMonth>& months);

struct GeneratorOptions {
  std::filesystem::path out;
  int first_year = 1901;  // the packs' year files; lunar tables are always full
  int last_year = 2100;
  int jobs = 0;           // 0: the machine's threads
};

struct GeneratorReport {
  size_t files = 0;
  uint64_t bytes = 0;
  std::string fingerprint;
};

// Writes index.json, every pack's strings and year files, and the three
// lunar tables under options.out. Deterministic: the same options give the
// same bytes.
GeneratorReport generate(const GeneratorOptions& options);

}  // namespace tidewell::datagen
