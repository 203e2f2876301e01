// The generated data directory, read the way the program reads it:
// the index, the string tables, the year files and their
// records, the solar terms of every year, the rule table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <set>

#include "service/datagen/almanac.hpp"
#include "service/datagen/calendar.hpp"
#include "service/common/gzip.hpp"
#include "service/common/hash.hpp"
#include "service/datagen/packs.hpp"
#include "service/tests/data_files.hpp"

namespace tidewell::datagen {
namespace {
using nlohmann::json;
using testing::data_dir;
using testing::read_gz_json;
using testing::read_json;

const char* const kFinderKeys[] = {"嫁娶", "納采", "結婚姻", "營建", "修造", "豎柱上樑", "搬移",
                                   "入宅", "安床", "入學", "出行", "開市", "開張", "立券交易",
                                   "立券", "祭祀", "祈福", "安葬", "破土"};
const char* const kNothingFavourable[] = {"諸事不宜", "诸事不宜", "Nothing favourable today",
                                          "本日は万事に不向き", "오늘은 모든 일이 마땅하지 않음"};

struct Pack {
  std::string name;
  int first, last;
  std::vector<std::string> strings;
  std::string s(const json& index) const {
    const long i = index.get<long>();
    return i >= 0 && i < static_cast<long>(strings.size()) ? strings[i] : "";
  }
};

Pack open_pack(const std::string& language, const std::string& region) {
  const json index = read_json("index.json");
  Pack p;
  p.name = index.at("regions").at(language + "/" + region);
  p.first = index.at("packs").at(p.name).at("first");
  p.last = index.at("packs").at(p.name).at("last");
  p.strings = read_gz_json(p.name + "/strings.json.gz").get<std::vector<std::string>>();
  return p;
}

json year_file(const Pack& p, int year) { return read_gz_json(p.name + "/years/" + std::to_string(year) + ".json.gz"); }

// The front end's decoding rules for one record; returns what a test needs.
void expect_record_decodes(const Pack& p, const std::string& key, const json& r) {
  SCOPED_TRACE(p.name + " " + key);
  const long n = static_cast<long>(p.strings.size());
  auto index = [&](const json& v) { return v.is_number_integer() && v.get<long>() >= 0 && v.get<long>() < n; };
  auto expect_item = [&](const json& item) {
    ASSERT_TRUE(item.is_array());
    ASSERT_GE(item.size(), 5u);
    EXPECT_TRUE(index(item[0]));
    EXPECT_TRUE(item[1].is_number_integer());
    ASSERT_TRUE(item[2].is_array());
    EXPECT_TRUE(item[3].is_number_integer());
    EXPECT_TRUE(index(item[4]));
    if (item.size() > 5) {
      EXPECT_TRUE(item[5].is_number_integer());
    }
  };
  ASSERT_TRUE(r.is_object());
  ASSERT_TRUE(r.contains("h") && r["h"].size() == 3);
  for (const auto& h : r["h"]) EXPECT_TRUE(index(h));
  ASSERT_TRUE(r.contains("g"));
  expect_item(r["g"]);
  ASSERT_TRUE(r.contains("c"));
  expect_item(r["c"]);
  ASSERT_TRUE(r.contains("hr") && r["hr"].size() == 12);
  for (const auto& h : r["hr"]) {
    ASSERT_EQ(h.size(), 2u);
    EXPECT_TRUE(index(h[0]));
    EXPECT_TRUE(h[1] == 0 || h[1] == 1);
  }
  ASSERT_TRUE(r.contains("gc") && r["gc"].size() == 8);
  for (const auto& g : r["gc"]) EXPECT_TRUE(g == -1 || index(g));
  ASSERT_TRUE(r.contains("as") && r["as"].size() >= 2);  // the lunar date is the second fact
  for (const char* list : {"as", "y", "j", "ad", "sp"}) {
    for (const auto& item : r.value(list, json::array())) expect_item(item);
  }
  const int mc = r.at("mc");
  EXPECT_EQ(p.s(r["as"][mc][4]), "monthCommand");
  if (r.contains("ta")) {
    EXPECT_EQ(p.s(r["as"][r["ta"][0].get<int>()][4]), "solarTerm");
  }
  EXPECT_FALSE(p.s(r.at("dc")).empty());
  EXPECT_TRUE(index(r.at("gt")));
  // A favourable item without a key is the "nothing favourable" text, and
  // only on a plain day that favours none of the finder's activities but the
  // offerings a month-breaker or abandoned day keeps (the finder passes over
  // such a day whatever it lists).
  bool nothing = false;
  std::set<std::string> yi;
  for (const auto& item : r.value("y", json::array())) {
    if (item[3] >= 0) {
      yi.insert(p.s(item[3]));
    } else {
      const std::string text = p.s(item[0]);
      EXPECT_TRUE(std::find(std::begin(kNothingFavourable), std::end(kNothingFavourable), text) !=
                  std::end(kNothingFavourable))
          << text;
      nothing = true;
    }
  }
  if (nothing) {
    EXPECT_EQ(p.s(r["gt"]), "plain");
    for (const char* k : kFinderKeys) {
      if (std::string_view(k) != "祭祀") EXPECT_FALSE(yi.count(k)) << k;
    }
  }
}

TEST(GeneratedData, IndexMapsEveryLanguageAndRegion) {
  const json index = read_json("index.json");
  const std::string fingerprint = index.at("fingerprint");
  EXPECT_EQ(fingerprint.size(), 16u);
  ASSERT_EQ(index.at("regions").size(), 54u);
  for (std::string_view lang : kUiLanguages) {
    for (std::string_view region : kRegions) {
      const std::string key = std::string(lang) + "/" + std::string(region);
      ASSERT_TRUE(index["regions"].contains(key)) << key;
      const std::string pack = index["regions"][key];
      ASSERT_TRUE(index["packs"].contains(pack)) << pack;
      const int first = index["packs"][pack]["first"], last = index["packs"][pack]["last"];
      EXPECT_GE(first, 1901);
      EXPECT_LE(last, 2100);
      EXPECT_TRUE(std::filesystem::is_regular_file(data_dir() / pack / "strings.json.gz"));
      for (int y = first; y <= last; ++y) {
        EXPECT_TRUE(std::filesystem::is_regular_file(data_dir() / pack / "years" / (std::to_string(y) + ".json.gz")))
            << pack << " " << y;
      }
    }
  }
  // zh-HK reads the zh-Hant packs; japan and korea share the UTC+9 packs.
  EXPECT_EQ(index["regions"]["zh-HK/hongKong"], index["regions"]["zh-Hant/hongKong"]);
  EXPECT_EQ(index["regions"]["ja/japan"], index["regions"]["ja/korea"]);
  EXPECT_NE(index["regions"]["ja/japan"], index["regions"]["ja/taiwan"]);
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fingerprint of a data directory, recomputed: FNV-1a over every file's
// path and content hash, in path order (index.json left out).
std::string recompute_fingerprint(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), dir).generic_string();
    if (relative != "index.json") files[relative] = read_bytes(entry.path());
  }
  uint64_t h = fnv1a64("tidewell-datapack");
  for (const auto& [path, bytes] : files) h = fnv1a64(hex64(fnv1a64(bytes)), fnv1a64(path, h));
  return hex64(h);
}

TEST(GeneratedData, FingerprintIsTheContentHash) {
  EXPECT_EQ(read_json("index.json")["fingerprint"], recompute_fingerprint(data_dir()));
}

// A record with every string index replaced by its text (the pack format's
// fields), so records of two string tables can be compared.
json resolve(const json& r, const Pack& p) {
  auto text = [&](const json& v) { return v.get<long>() < 0 ? json(nullptr) : json(p.s(v)); };
  auto item = [&](const json& i) {
    json out = {text(i[0]), text(i[1]), json::array(), text(i[3]), text(i[4]), i.size() > 5 ? i[5] : json(0)};
    for (const auto& s : i[2]) out[2].push_back(text(s));
    return out;
  };
  json out = json::object();
  for (const auto& [key, v] : r.items()) {
    if (key == "h" || key == "ln" || key == "gc") {
      out[key] = json::array();
      for (const auto& x : v) out[key].push_back(text(x));
    } else if (key == "as" || key == "y" || key == "j" || key == "ad" || key == "sp" || key == "hi") {
      out[key] = json::array();
      for (const auto& x : v) out[key].push_back(item(x));
    } else if (key == "g" || key == "c" || key == "o") {
      out[key] = item(v);
    } else if (key == "hr") {
      out[key] = json::array();
      for (const auto& x : v) out[key].push_back({text(x[0]), x[1]});
    } else if (key == "ta") {
      out[key] = {v[0], text(v[1])};
    } else if (key == "mc" || key == "gk") {
      out[key] = v;
    } else {
      out[key] = text(v);
    }
  }
  return out;
}

TEST(GeneratedData, ContentDoesNotDependOnTheRange) {
  // One year generated alone gives the same texts as in the build's data
  // (string indexes differ with the range, texts do not), and its own index
  // carries the content hash of its own files.
  const Pack full = open_pack("en", "japan");
  const int year = std::clamp(2025, full.first, full.last);
  const auto dir = std::filesystem::temp_directory_path() / ("tidewell-datagen-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const GeneratorReport report = generate({dir, year, year, 0});
  EXPECT_EQ(json::parse(read_bytes(dir / "index.json"))["fingerprint"], report.fingerprint);
  EXPECT_EQ(report.fingerprint, recompute_fingerprint(dir));
  // The lunar tables are always the full range: byte for byte the same.
  EXPECT_TRUE(read_bytes(dir / "lunar-korea.json.gz") == read_bytes(data_dir() / "lunar-korea.json.gz"));

  Pack alone{full.name, year, year, {}};
  alone.strings = json::parse(*gzip_decompress(read_bytes(dir / full.name / "strings.json.gz")))
                      .get<std::vector<std::string>>();
  const json a = json::parse(*gzip_decompress(read_bytes(dir / full.name / "years" / (std::to_string(year) + ".json.gz"))));
  const json b = year_file(full, year);
  ASSERT_EQ(a.size(), b.size());
  for (const char* day : {"01-01", "02-03", "06-21", "12-31"}) {
    EXPECT_TRUE(resolve(a[day], alone) == resolve(b[day], full)) << day;
  }
  std::filesystem::remove_all(dir);
}

// Every record of every year decodes, in two packs of the two zones, and
// each year has exactly 24 solar-term days (the rule of DataPack.terms).
void check_pack_years(const std::string& language, const std::string& region) {
  const Pack p = open_pack(language, region);
  for (int year = p.first; year <= p.last; ++year) {
    const json file = year_file(p, year);
    const Date jan1{year, 1, 1};
    ASSERT_EQ(file.size(), static_cast<size_t>(day_number(year + 1, 1, 1) - day_number(jan1))) << year;
    int terms = 0;
    for (const auto& [key, record] : file.items()) {
      expect_record_decodes(p, key, record);
      if ((record.value("gk", 0) & 4) && record["gc"][2] >= 0) ++terms;
    }
    EXPECT_EQ(terms, 24) << p.name << " " << year;
  }
}

TEST(GeneratedData, EveryRecordDecodesAndEveryYearHas24TermsUtc8) { check_pack_years("zh-Hant", "taiwan"); }
TEST(GeneratedData, EveryRecordDecodesAndEveryYearHas24TermsUtc9) { check_pack_years("ko", "korea"); }

TEST(GeneratedData, OtherPacksHave24TermsInSampleYears) {
  for (std::string_view lang : {"zh-Hans", "en", "ja"}) {
    for (std::string_view region : {"mainland", "japan"}) {
      const Pack p = open_pack(std::string(lang), std::string(region));
      for (int year : {p.first, (p.first + p.last) / 2, p.last}) {
        int terms = 0;
        const json file = year_file(p, year);
        for (const auto& [key, record] : file.items()) {
          expect_record_decodes(p, key, record);
          if ((record.value("gk", 0) & 4) && record["gc"][2] >= 0) ++terms;
        }
        EXPECT_EQ(terms, 24) << p.name << " " << year;
      }
    }
  }
}

// A day of a pack, with its texts resolved.
struct Day {
  const Pack* pack;
  json r;
  std::vector<std::string> facts() const {
    std::vector<std::string> out;
    for (const auto& item : r["as"]) out.push_back(pack->s(item[0]));
    return out;
  }
  std::string text(const char* field) const { return pack->s(r[field][0]); }
};

bool covers(const Pack& p, int year) { return p.first <= year && year <= p.last; }

TEST(GeneratedData, KnownDaysInZhHant) {
  const Pack p = open_pack("zh-Hant", "taiwan");
  if (!covers(p, 2025)) GTEST_SKIP() << "2025 not generated";
  const json year = year_file(p, 2025);
  const Day lny{&p, year["01-29"]};
  EXPECT_EQ(lny.facts()[1], "農曆正月初一");
  EXPECT_EQ(lny.facts()[3], "戊戌日");
  EXPECT_EQ(p.s(lny.r["lt"]), "春節（農曆新年）");
  EXPECT_EQ(p.s(lny.r["gb"]), "春節");
  EXPECT_EQ(p.s(lny.r["gc"][4]), "春節");
  EXPECT_EQ(p.s(lny.r["gc"][1]), "正月");
  EXPECT_EQ(p.s(lny.r["h"][0]), "星期三 · 第5週");
  EXPECT_EQ(p.s(lny.r["h"][2]), "星期三");

  const Day spring{&p, year["02-03"]};  // 立春 22:10 UTC+8
  const auto facts = spring.facts();
  EXPECT_EQ(facts[0], "乙巳（蛇）年 · 戊寅月");
  EXPECT_EQ(facts[2], "月令：寅月（孟春）");
  EXPECT_EQ(facts[4], "立春 22:10（UTC+8）");
  EXPECT_EQ(spring.r["ta"][0], 4);
  EXPECT_EQ(p.s(spring.r["ta"][1]), "立春");
  EXPECT_EQ(p.s(spring.r["gc"][2]), "立春");
  EXPECT_EQ(spring.r["gk"].get<int>() & 4, 4);
  EXPECT_EQ(p.s(spring.r["ln"][0]), "太陽到達黃經 315°");
  // The day before still belongs to the 丑 month and the 甲辰 year.
  EXPECT_EQ((Day{&p, year["02-02"]}.facts()[0]), "甲辰（龍）年 · 丁丑月");
  // A 節 day repeats the day officer of the day before.
  EXPECT_EQ((Day{&p, year["02-02"]}.text("o")), spring.text("o"));

  EXPECT_EQ((Day{&p, year["07-25"]}.facts()[1]), "農曆閏六月初一");
  EXPECT_EQ((Day{&p, year["04-04"]}.facts()[4]), "清明 20:48（UTC+8）");
  EXPECT_EQ(p.s(year["12-21"]["ta"][1]), "冬至");
  EXPECT_NE(p.s(lny.r["dc"]).find("示範資料"), std::string::npos);
}

TEST(GeneratedData, ZoneDecidesTheTermDay) {
  // The 2025 winter solstice: 21 December at UTC+8, 22 December at UTC+9.
  const Pack china = open_pack("ja", "taiwan"), japan = open_pack("ja", "japan");
  if (!covers(china, 2025)) GTEST_SKIP() << "2025 not generated";
  EXPECT_EQ(china.s(year_file(china, 2025)["12-21"]["ta"][1]), "冬至");
  EXPECT_FALSE(year_file(japan, 2025)["12-21"].contains("ta"));
  EXPECT_EQ(japan.s(year_file(japan, 2025)["12-22"]["ta"][1]), "冬至");
  EXPECT_EQ(japan.s(year_file(japan, 2025)["12-22"]["as"][4][0]), "冬至 00:02（UTC+9）");
}

TEST(GeneratedData, LunarDatesFollowTheZonesTable) {
  for (auto [region, table] : {std::pair{"mainland", "china"}, std::pair{"korea", "korea"}}) {
    const Pack p = open_pack("en", region);
    const json rows = read_gz_json(std::string("lunar-") + table + ".json.gz");
    const Texts texts(Lang::En);
    for (int year : {p.first, p.last}) {
      const json file = year_file(p, year);
      for (const auto& row : rows) {
        const std::string start = row[3];
        if (std::stoi(start.substr(0, 4)) != year) continue;
        const Date d{year, std::stoi(start.substr(5, 2)), std::stoi(start.substr(8, 2))};
        EXPECT_EQ(p.s(file[month_day_key(d)]["as"][1][0]), texts.lunar_date(row[1], row[2] == 1, 1)) << start;
      }
    }
  }
}

TEST(GeneratedData, ActivitiesCarryCanonicalKeysInEveryLanguage) {
  for (std::string_view lang : {"zh-Hant", "zh-Hans", "en", "ja", "ko"}) {
    const Pack p = open_pack(std::string(lang), "taiwan");
    const int year = std::max(p.first, std::min(p.last, 2025));
    std::set<std::string> yi, ji, tiers, nothing;
    const json file = year_file(p, year);
    for (const auto& [key, r] : file.items()) {
      for (const auto& item : r["y"]) {
        if (item[3] >= 0) yi.insert(p.s(item[3]));
        else nothing.insert(p.s(item[0]));
      }
      for (const auto& item : r["j"]) {
        if (item[3] >= 0) ji.insert(p.s(item[3]));
      }
      tiers.insert(p.s(r["gt"]));
    }
    for (const char* k : kFinderKeys) {
      EXPECT_TRUE(yi.count(k)) << lang << " favourable " << k;
      EXPECT_TRUE(ji.count(k)) << lang << " unfavourable " << k;
    }
    ASSERT_EQ(nothing.size(), 1u) << lang;
    bool exact = false;
    for (const char* text : kNothingFavourable) exact |= *nothing.begin() == text;
    EXPECT_TRUE(exact) << *nothing.begin();
    EXPECT_TRUE(tiers.count("plain")) << lang;
    EXPECT_GE(tiers.size(), 3u);
  }
}

TEST(GeneratedData, DisclaimerSaysSampleDataInEveryLanguage) {
  const std::map<std::string, std::string> marks = {
      {"zh-Hant", "示範資料"}, {"zh-Hans", "示范数据"}, {"en", "sample data"}, {"ja", "サンプルデータ"}, {"ko", "예시 데이터"}};
  for (const auto& [lang, mark] : marks) {
    const Pack p = open_pack(lang, "korea");
    const json file = year_file(p, p.first);
    EXPECT_NE(p.s(file["01-01"]["dc"]).find(mark), std::string::npos) << lang;
  }
}

bool in(const std::vector<Activity>& list, Activity a) { return std::find(list.begin(), list.end(), a) != list.end(); }

// A 成 day (officer 8) of the pillar 甲子, whose stem and branch forbid
// nothing of a wedding.
constexpr int kCompletion = 8;
constexpr Pillar kJiaZi{0};

TEST(Rules, VirtueDecidesBetweenTheListsUnlessTheBadSpiritHolds) {
  // 三合 favours the wedding, 月害 disfavours it and gives way to virtue:
  // without a virtue spirit the unfavourable wins (從忌不從宜) …
  DaySelection d = select_day(kCompletion, kJiaZi, {kTripleHarmony, kMonthHarm}, true);
  EXPECT_EQ(d.standing, DayStanding::kPoor);
  EXPECT_FALSE(in(d.yi, kMarriage));
  EXPECT_TRUE(in(d.ji, kMarriage));
  EXPECT_EQ(d.tier, "plain");
  // … with one, the favourable (從宜不從忌).
  d = select_day(kCompletion, kJiaZi, {kMonthlyVirtue, kTripleHarmony, kMonthHarm}, true);
  EXPECT_EQ(d.standing, DayStanding::kGood);
  EXPECT_TRUE(in(d.yi, kMarriage));
  EXPECT_FALSE(in(d.ji, kMarriage));
  EXPECT_EQ(d.tier, "great");
  EXPECT_EQ(d.grade, 0);
  // The same on a black-path day is good, not great.
  EXPECT_EQ(select_day(kCompletion, kJiaZi, {kMonthlyVirtue, kTripleHarmony, kMonthHarm}, false).tier, "good");
  for (const auto& list : {d.yi, d.ji}) EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  // 月厭 holds against virtue (遇德猶忌): no wedding beside 月德 either, while
  // the activities 月厭 leaves alone stay favourable.
  d = select_day(kCompletion, kJiaZi, {kMonthlyVirtue, kTripleHarmony, kMonthLoathing}, true);
  EXPECT_TRUE(in(d.ji, kMarriage));
  EXPECT_TRUE(in(d.yi, kOfferings));
  // A 亥 day forbids weddings whatever its spirits (亥不嫁娶); 寅 offerings.
  d = select_day(kCompletion, Pillar{11}, {kMonthlyVirtue, kTripleHarmony}, true);
  EXPECT_TRUE(in(d.ji, kMarriage));
  EXPECT_TRUE(in(d.yi, kBetrothal));
  d = select_day(kCompletion, Pillar{2}, {kMonthlyVirtue, kTripleHarmony}, true);
  EXPECT_TRUE(in(d.ji, kOfferings));
  EXPECT_TRUE(in(d.yi, kMarriage));
}

TEST(Rules, NothingFavourableKeepsOnlyClearingAway) {
  // 月破 with 除神 and 天德: the breaker wins over every virtue; beside the
  // clearing away it keeps only the offerings and the doctor.
  const DaySelection d = select_day(6, kJiaZi, {kHeavenlyVirtue, kCleansingSpirit, kMonthBreaker}, true);
  EXPECT_TRUE(d.nothing_favourable);
  EXPECT_EQ(d.standing, DayStanding::kNothing);
  for (Activity a : d.yi) {
    EXPECT_TRUE(a == kExorcism || a == kCleaning || a == kDemolition || a == kOfferings || a == kDoctor)
        << activity_key(a);
  }
  for (Activity a : {kCleaning, kOfferings, kDoctor}) EXPECT_TRUE(in(d.yi, a)) << activity_key(a);
  EXPECT_TRUE(in(d.ji, kPrayers));
  EXPECT_EQ(d.tier, "plain");
  EXPECT_EQ(d.grade, 3);
  // Five bad spirits that outweigh the good, and no virtue: nothing favourable
  // either, with no offerings kept; with a virtue spirit the day is redeemed.
  const std::vector<Spirit> heap = {kMonthSha, kGreatTime, kNinePits, kEarthTalisman, kFivePartings};
  std::vector<Spirit> spirits = {kTripleHarmony, kBlessedHeirs};
  spirits.insert(spirits.end(), heap.begin(), heap.end());
  const DaySelection heaped = select_day(kCompletion, kJiaZi, spirits, true);
  EXPECT_TRUE(heaped.nothing_favourable);
  EXPECT_FALSE(in(heaped.yi, kOfferings));
  spirits[1] = kMonthlyVirtue;
  EXPECT_FALSE(select_day(kCompletion, kJiaZi, spirits, true).nothing_favourable);
  // Petty spirits that forbid only a craft do not heap up into bad upon bad,
  // unless a star that forbids the whole household stands among them.
  const std::vector<Spirit> petty = {kTripleHarmony, kMonthSha, kNinePits, kBloodBranch, kBloodTaboo, kEarthFire};
  EXPECT_FALSE(select_day(kCompletion, kJiaZi, petty, true).nothing_favourable);
  std::vector<Spirit> fierce = petty;
  fierce.push_back(kRiverChief);
  EXPECT_TRUE(select_day(kCompletion, kJiaZi, fierce, true).nothing_favourable);
  // A day on which nothing is left favourable says so: a 建 day of 乙丑 (丑,
  // no coming-of-age rites) whose 往亡 forbids the journeys and the office
  // that 建 favours and whose 月建 and 往亡 forbid what 要安 favours.
  const DaySelection empty =
      select_day(0, Pillar{1}, {kEssentialPeace, kMonthEstablishment, kGoingAndPerishing}, true);
  EXPECT_TRUE(empty.yi.empty());
  EXPECT_TRUE(empty.nothing_favourable);
  EXPECT_EQ(empty.grade, 3);
}

// 平 (officer 3) and 收 (9) forbid the household's affairs; 天德合, 天赦, 天願
// and 六合 lift that, and the ban of 河魁 standing with them, for what they
// favour; 天德 alone does not.
TEST(Rules, VirtuesLiftTheLevelAndGatheringDays) {
  for (int officer : {3, 9}) {
    SCOPED_TRACE(officer);
    DaySelection d = select_day(officer, kJiaZi, {kHeavenlyWish, kRiverChief}, true);
    EXPECT_TRUE(in(d.yi, kMarriage));
    EXPECT_TRUE(in(d.yi, kRoofBeam));
    EXPECT_FALSE(in(d.ji, kMarriage));
    EXPECT_TRUE(in(d.ji, kSchool));  // 天願 does not favour school: still forbidden
    d = select_day(officer, kJiaZi, {kSixHarmony}, true);
    EXPECT_TRUE(in(d.yi, kMarriage));
    EXPECT_TRUE(in(d.ji, kBurial));  // 六合 lifts only what it favours
    d = select_day(officer, kJiaZi, {kHeavenlyVirtue, kRiverChief}, true);
    EXPECT_FALSE(in(d.yi, kMarriage));
    EXPECT_TRUE(in(d.ji, kMarriage));
  }
}

TEST(Rules, OpeningAndDealsGoInPairs) {
  const DaySelection d = select_day(kCompletion, kJiaZi, {kPeoplesDay}, true);  // 民日: 開市, 立券交易 …
  for (Activity a : {kOpening, kGrandOpening, kTrade, kContract}) EXPECT_TRUE(in(d.yi, a)) << activity_key(a);
}

TEST(Records, GridLabelsFollowTheSwitches) {
  DayFacts f;
  LunarMonth month{2025, 1, false, day_number(2025, 1, 29), 30};
  f.date = {2025, 1, 29};
  f.lunar = &month;
  f.lunar_day = 1;
  f.festival = kSpringFestival;
  f.auspicious_hours.assign(12, false);
  StringTable strings;
  json r = json::parse(day_record_json(f, day_selection(f), Texts(Lang::En), 8, strings));
  auto label = [&](int v) { return r["gc"][v] == -1 ? std::string("null") : strings.texts()[r["gc"][v].get<int>()]; };
  EXPECT_EQ(label(0), "null");
  EXPECT_EQ(label(1), "1/1");
  EXPECT_EQ(label(2), "null");
  EXPECT_EQ(label(4), "LNY");
  EXPECT_EQ(label(5), "LNY");
  EXPECT_FALSE(r.contains("gk"));
  EXPECT_FALSE(r.contains("ta"));

  f.festival = kNoFestival;
  f.lunar_day = 7;
  f.term = 2;  // 立春
  f.term_minutes = 22 * 60 + 10;
  r = json::parse(day_record_json(f, day_selection(f), Texts(Lang::En), 8, strings));
  EXPECT_EQ(label(1), "7");
  EXPECT_EQ(label(2), "Start of Spring");
  EXPECT_EQ(label(3), "Start of Spring");
  EXPECT_EQ(label(5), "7");
  EXPECT_EQ(label(6), "Start of Spring");
  EXPECT_EQ(r["gk"], (1 << 2) | (1 << 3) | (1 << 6) | (1 << 7));
  EXPECT_EQ(strings.texts()[r["as"][4][0].get<int>()], "Start of Spring at 22:10 (UTC+8)");
  EXPECT_EQ(r["ta"][0], 4);
}

TEST(Gzip, RoundTrip) {
  const std::string text = "{\"a\":[1,2,3],\"b\":\"潮井\"}";
  const std::string packed = gzip_compress(text);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
  EXPECT_EQ(gzip_decompress(packed), text);
  EXPECT_EQ(gzip_compress(text), packed);  // deterministic
  EXPECT_FALSE(gzip_decompress("not gzip"));
}

}  // namespace
}  // namespace tidewell::datagen
