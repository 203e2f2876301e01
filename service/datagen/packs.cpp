/*
 * Turns one ephemeris into the data directory: generate builds a ZoneCalendar for UTC+8 and UTC+9,
 * writes the three lunar tables, writes every pack on a pool of threads, then writes index.json. A
 * pack turns each day of each year into a compact JSON record whose texts are interned into the
 * pack's own StringTable, gzips one file per year, and writes the string table last, once every id
 * exists. Each file passes through Output, which writes a temporary file, renames it into place
 * and records a content hash under a mutex.
 */
#include "service/datagen/packs.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "service/common/hash.hpp"
#include "service/common/gzip.hpp"

namespace tidewell::datagen {
namespace fs = std::filesystem;

// Language-major order, UTC+8 before UTC+9, giving names such as "<lang code>-utc8" and "<lang
// code>-utc9" for each language.
std::vector<PackSpec> pack_specs() {
  std::vector<PackSpec> specs;
  for (Lang lang : kPackLangs) {
    for (int offset : {8, 9}) {
      specs.push_back({std::string(lang_code(lang)) + "-utc" + std::to_string(offset), lang, offset});
    }
  }
  return specs;
}

// Builds names of the same "<lang>-utc<offset>" form as pack_specs: ("zh-HK", "macau") gives
// "zh-Hant-utc8", and ("en", "korea") gives "en-utc9".
std::string pack_for(std::string_view ui_language, std::string_view region) {
  const std::string lang = ui_language == "zh-HK" ? "zh-Hant" : std::string(ui_language);
  const int offset = region == "japan" || region == "korea" ? 9 : 8;
  return lang + "-utc" + std::to_string(offset);
}

// These names also appear as a literal list under "lunarTables" in index.json, so the two must
// change together.
std::vector<LunarTableSpec> lunar_table_specs() { return {{"china", 8}, {"japan", 9}, {"korea", 9}}; }

// The first sight of a text takes the next position and a repeat returns the stored one: "a", "b",
// "a" give 0, 1, 0, so texts()[i] is always the text of id i.
int StringTable::index(const std::string& text) {
  auto [it, inserted] = index_.try_emplace(text, static_cast<int>(texts_.size()));
  if (inserted) texts_.push_back(text);
  return it->second;
}

namespace {

// A tiny writer of JSON made of integers, arrays and objects.
class Json {
 public:
  // Appends with no separator bookkeeping, so the caller must place any comma itself.
  Json& raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  // Writes a number with no comma; value() is the separating form.
  Json& num(long v) {
    out_ += std::to_string(v);
    return *this;
  }
  // After the key, after_key_ makes the next value or open skip its comma.
  Json& key(std::string_view k) {
    comma();
    out_ += '"';
    out_ += k;
    out_ += "\":";
    after_key_ = true;
    return *this;
  }
  Json& value(long v) {
    comma();
    return num(v);
  }
  // first_ makes the container's first element go without a comma.
  Json& open(char c) {
    comma();
    out_ += c;
    first_ = true;
    return *this;
  }
  // Clearing first_ lets a following sibling take a comma: inside an array,
  // open('[').close(']').value(3) gives "[],3".
  Json& close(char c) {
    out_ += c;
    first_ = false;
    return *this;
  }
  // Callable only on an rvalue, as std::move(j).str(), because it moves the buffer out.
  std::string str() && { return std::move(out_); }

 private:
  // No comma directly after a key or before a container's first element; a comma before everything
  // else.
  void comma() {
    if (after_key_) {
      after_key_ = false;
      first_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
  bool after_key_ = false;
};

// An item: [text, provenance, sources, termKey, kind, flags].
void item(Json& j, StringTable& s, const std::string& text, const char* kind, int term_key = -1,
          int flags = 0) {
  // Both the text and the kind are interned into the same table; the second slot is always -1, the
  // third an empty array, and term_key defaults to -1.
  j.open('[').value(s.index(text)).value(-1).open('[').close(']').value(term_key);
  j.value(s.index(kind)).value(flags).close(']');
}

}  // namespace

std::string day_record_json(const DayFacts& f, const DaySelection& rules, const Texts& t, int offset,
                            StringTable& s) {
  // Every text becomes an index into `s`, so a record can only be read against the strings.json of
  // the pack that wrote it.
  Json j;
  j.open('{');
  // Header: weekday and week number by ISO 8601, by the US rule, or none.
  j.key("h").open('[').value(s.index(t.header(f.weekday, f.iso_week)));
  j.value(s.index(t.header(f.weekday, f.us_week))).value(s.index(t.header(f.weekday, -1))).close(']');

  // Facts: pillars of year and month, the lunar date (always second), the
  // month command, the day's pillar, and the solar term of the day.
  j.key("as").open('[');
  item(j, s, t.pillars_fact(f.year.index, f.month.index, f.year.branch()), "pillars");
  // f.lunar is dereferenced here and below, so every day must have a lunar month.
  item(j, s, t.lunar_date(f.lunar->month, f.lunar->leap, f.lunar_day), "lunarDate");
  item(j, s, t.month_command(f.month_from_yin), "monthCommand");
  item(j, s, t.day_pillar_fact(f.day_pillar.index), "dayPillar");
  // A term of -1 means no solar term falls on the day; the fact, "ta" and "ln" are then all left
  // out.
  if (f.term >= 0) item(j, s, t.term_fact(f.term, f.term_minutes, offset), "solarTerm");
  j.close(']');
  j.key("mc").value(2);
  if (f.term >= 0) j.key("ta").open('[').value(4).value(s.index(t.term_name(f.term))).close(']');

  j.key("g");
  item(j, s, t.grade(rules.grade), "grade");
  j.key("gt").value(s.index(rules.tier));
  j.key("rg").value(s.index(t.raw_grade(f.path_spirit, f.yellow_path)));
  j.key("c");
  item(j, s, t.clash(f.clash.index, f.sha), "clash");
  j.key("o");
  item(j, s, t.officer(f.officer), "officer");

  auto activities = [&](const std::vector<Activity>& list) {
    for (Activity a : list) {
      // The activity's key goes in the term-key slot, interned like the texts.
      item(j, s, t.activity(a), "activity", s.index(std::string(activity_key(a))), t.activity_flags(a));
    }
  };
  j.key("y").open('[');
  // The nothing-favourable item, when present, comes before the favourable activities.
  if (rules.nothing_favourable) item(j, s, t.nothing_favourable(), "nothingFavourable");
  activities(rules.yi);
  j.close(']');
  j.key("j").open('[');
  activities(rules.ji);
  j.close(']');

  // The twelve double-hours from 子 (23:00 the evening before).
  j.key("hr").open('[');
  // Index 0 is the 子 double-hour; each entry pairs that hour's pillar label with 1 when it is
  // auspicious, else 0.
  for (int h = 0; h < 12; ++h) {
    j.open('[').value(s.index(t.hour_label(hour_pillar(f.day_pillar, h).index)));
    j.value(f.auspicious_hours[h] ? 1 : 0).close(']');
  }
  j.close(']');

  j.key("ad").open('[');
  item(j, s, t.officer_item(f.officer), "officer");
  item(j, s, t.mansion_item(f.mansion), "mansion");
  item(j, s, t.path_spirit_item(f.path_spirit, f.yellow_path), "pathSpirit");
  j.close(']');

  j.key("sp").open('[');
  item(j, s, t.path_spirit(f.path_spirit), "pathSpirit");
  for (Spirit sp : f.spirits) item(j, s, t.spirit(sp), is_good_spirit(sp) ? "goodSpirit" : "badSpirit");
  j.close(']');

  if (f.festival != kNoFestival) j.key("lt").value(s.index(t.festival_name(f.festival)));
  if (f.term >= 0) j.key("ln").open('[').value(s.index(t.term_note(f.term))).close(']');
  j.key("vn").value(s.index(t.verification_note(offset)));
  j.key("dc").value(s.index(t.disclaimer()));

  // Month-grid labels for the eight switch combinations: bit 1 lunar day,
  // bit 2 solar-term name, bit 4 festival abbreviation; the festival wins,
  // then the term, then the lunar day.
  const int lunar_label = s.index(t.lunar_grid_label(f.lunar->month, f.lunar->leap, f.lunar_day));
  const int term_label = f.term >= 0 ? s.index(t.term_name(f.term)) : -1;
  const int festival_label = f.festival != kNoFestival ? s.index(t.festival_abbr(f.festival)) : -1;
  int term_bits = 0;
  j.key("gc").open('[');
  for (int r = 0; r < 8; ++r) {
    int label = -1;
    if ((r & 4) && festival_label >= 0) {
      label = festival_label;
    } else if ((r & 2) && term_label >= 0) {
      label = term_label;
      term_bits |= 1 << r;
    } else if (r & 1) {
      label = lunar_label;
    }
    j.value(label);
  }
  j.close(']');
  // Left out when no combination shows a term name.
  if (term_bits) j.key("gk").value(term_bits);
  if (festival_label >= 0) j.key("gb").value(festival_label);
  j.close('}');
  return std::move(j).str();
}

// Rows are [year, month, leap as 0 or 1, "first day key", length]; an empty list gives "[]".
std::string lunar_table_json(const std::vector<LunarMonth>& months) {
  std::string out = "[";
  for (size_t i = 0; i < months.size(); ++i) {
    const LunarMonth& m = months[i];
    if (i) out += ',';
    out += "[" + std::to_string(m.year) + "," + std::to_string(m.month) + "," + (m.leap ? "1" : "0") +
           ",\"" + day_key(date_of(m.start)) + "\"," + std::to_string(m.length) + "]";
  }
  return out + "]";
}

namespace {

// Collects the written files' hashes for the fingerprint.
class Output {
 public:
  explicit Output(fs::path root) : root_(std::move(root)) {}
  void write(const std::string& relative, const std::string& bytes) {
    const fs::path file = root_ / relative;
    // Creates any missing parent folders, such as a pack's years folder.
    fs::create_directories(file.parent_path());
    // Write beside, then rename: a running service never serves half a file.
    const fs::path temp = file.string() + ".tmp";
    {
      // The inner block closes the stream before the rename, so the bytes are flushed first.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    // Renaming replaces an existing file, so a rerun overwrites the previous output in place.
    fs::rename(temp, file);
    // Only the bookkeeping is locked; the file writes of different paths run in parallel.
    std::lock_guard lock(mutex_);
    hashes_[relative] = fnv1a64(bytes);
    bytes_ += bytes.size();
  }
  // A hash over every file's path and content hash, in path order.
  std::string fingerprint() const {
    uint64_t h = fnv1a64("tidewell-datapack");
    for (const auto& [path, hash] : hashes_) {
      h = fnv1a64(path, h);
      h = fnv1a64(hex64(hash), h);
    }
    return hex64(h);
  }
  // Read without the lock; generate calls these only after every worker has joined.
  size_t files() const { return hashes_.size(); }
  uint64_t bytes() const { return bytes_; }

 private:
  fs::path root_;
  std::mutex mutex_;
  std::map<std::string, uint64_t> hashes_;
  uint64_t bytes_ = 0;
};

template <class F>
void parallel_for(size_t count, int jobs, F&& body) {
  // fetch-and-increment hands each index to exactly one thread, whichever asks first.
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  std::exception_ptr error;
  std::mutex error_mutex;
  for (int t = 0; t < jobs; ++t) {
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < count;) {
        try {
          body(i);
        } catch (...) {
          std::lock_guard lock(error_mutex);
          if (!error) error = std::current_exception();
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  if (error) std::rethrow_exception(error);
}

void write_pack(const PackSpec& spec, const ZoneCalendar& zone, int first, int last, Output& out) {
  // One table spans all the pack's years, so ids are shared across its year files.
  const Texts texts(spec.lang);
  StringTable strings;
  for (int year = first; year <= last; ++year) {
    std::string json = "{";
    // The half-open range [1 January, next 1 January) gives 365 or 366 keys per file.
    const long begin = day_number(year, 1, 1), end = day_number(year + 1, 1, 1);
    for (long day = begin; day < end; ++day) {
      const DayFacts facts = day_facts(zone, day);
      if (day != begin) json += ',';
      json += "\"" + month_day_key(facts.date) + "\":";
      json += day_record_json(facts, day_selection(facts), texts, zone.offset_hours, strings);
    }
    json += "}";
    out.write(spec.name + "/years/" + std::to_string(year) + ".json.gz", gzip_compress(json));
  }
  // The string table is written only after every year, when it holds every id that the year files
  // use.
  const nlohmann::json table = strings.texts();
  out.write(spec.name + "/strings.json.gz", gzip_compress(table.dump()));
}

}  // namespace

GeneratorReport generate(const GeneratorOptions& options) {
  // 1901 to 1901 passes; 2100 to 2101 or a first year after the last is rejected.
  if (options.first_year < 1901 || options.last_year > 2100 || options.first_year > options.last_year) {
    throw std::runtime_error("years must lie within 1901-2100");
  }
  // hardware_concurrency may return 0, hence the floor of 1.
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // The ephemeris spans a year more on each side: the lunar months around
  // the range need the winter solstices before and after it.
  const Ephemeris ephemeris = Ephemeris::compute(1899, 2102);
  std::map<int, ZoneCalendar> zones;
  // zones.at throws for any spec whose offset is neither 8 nor 9.
  for (int offset : {8, 9}) zones.emplace(offset, ZoneCalendar::make(ephemeris, offset));

  Output out(options.out);
  // Written one after another before the packs; japan and korea share offset 9, so their tables
  // hold the same rows.
  for (const LunarTableSpec& table : lunar_table_specs()) {
    const auto rows = months_of_years(zones.at(table.offset_hours).months, kLunarFirstYear, kLunarLastYear);
    out.write("lunar-" + table.name + ".json.gz", gzip_compress(lunar_table_json(rows)));
  }
  const std::vector<PackSpec> specs = pack_specs();
  parallel_for(specs.size(), jobs, [&](size_t i) {
    write_pack(specs[i], zones.at(specs[i].offset_hours), options.first_year, options.last_year, out);
  });

  nlohmann::ordered_json index;
  // The fingerprint is taken before index.json is written, so it leaves index.json out, while the
  // file and byte counts include it.
  index["fingerprint"] = out.fingerprint();
  nlohmann::ordered_json regions = nlohmann::ordered_json::object();
  for (std::string_view lang : kUiLanguages) {
    for (std::string_view region : kRegions) {
      // 6 languages × 9 regions give 54 keys such as "zh-HK/taiwan".
      regions[std::string(lang) + "/" + std::string(region)] = pack_for(lang, region);
    }
  }
  index["regions"] = regions;
  nlohmann::ordered_json packs = nlohmann::ordered_json::object();
  // Every pack records the same requested year range.
  for (const PackSpec& spec : specs) packs[spec.name] = {{"first", options.first_year}, {"last", options.last_year}};
  index["packs"] = packs;
  index["lunarTables"] = {"china", "japan", "korea"};
  index["sample"] = "Generated sample almanac data (tidewell-datagen); not for real use.";
  GeneratorReport report;
  report.fingerprint = index["fingerprint"];
  out.write("index.json", index.dump(2) + "\n");
  report.files = out.files();
  report.bytes = out.bytes();
  return report;
}

}  // namespace tidewell::datagen
