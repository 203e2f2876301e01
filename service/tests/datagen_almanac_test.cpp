// The favourable and unfavourable activities, spirits and ratings: known days
// of the almanac, the structure of every day 1901-2100, and a comparison with
// an independent almanac library (lunar-javascript, run by node).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "service/datagen/almanac.hpp"
#include "service/datagen/calendar.hpp"
#include "service/datagen/texts.hpp"
#include "service/tests/data_files.hpp"

namespace tidewell::datagen {
namespace {
using nlohmann::json;

// The day finder's activities: favourable keys, then further blocking keys.
struct FinderActivity {
  const char* name;
  std::vector<std::string> favourable, blocking;
};
const std::vector<FinderActivity> kFinder = {
    {"wedding", {"嫁娶"}, {}},        {"engagement", {"納采", "結婚姻"}, {}},
    {"groundbreaking", {"營建"}, {}}, {"building", {"修造"}, {"營建"}},
    {"toppingOut", {"豎柱上樑"}, {}}, {"moving", {"搬移"}, {"入宅"}},
    {"bed", {"安床"}, {}},            {"school", {"入學"}, {}},
    {"travel", {"出行"}, {}},         {"opening", {"開市"}, {"開張"}},
    {"contract", {"立券交易"}, {"立券"}}, {"worship", {"祭祀", "祈福"}, {}},
    {"burial", {"安葬"}, {"破土"}},
};

struct Lists {
  std::set<std::string> yi, ji;
  bool nothing = false;
};

bool fits(const Lists& d, const FinderActivity& a) {
  if (d.nothing) return false;
  auto any_in = [](const std::vector<std::string>& keys, const std::set<std::string>& s) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return s.count(k) > 0; });
  };
  return any_in(a.favourable, d.yi) && !any_in(a.favourable, d.ji) && !any_in(a.blocking, d.ji);
}

// The generator's facts and lists of the days of [first, last] in one zone.
class Zone {
 public:
  Zone(int first, int last, int offset)
      : ephemeris_(Ephemeris::compute(first - 1, last + 1)), zone_(ZoneCalendar::make(ephemeris_, offset)) {}
  DayFacts facts(const Date& d) const { return day_facts(zone_, day_number(d)); }

 private:
  Ephemeris ephemeris_;
  ZoneCalendar zone_;
};

const Zone& china_2020s() {
  static const Zone zone(2020, 2030, 8);
  return zone;
}

Lists lists_of(const DaySelection& s) {
  Lists l;
  for (Activity a : s.yi) l.yi.insert(std::string(activity_key(a)));
  for (Activity a : s.ji) l.ji.insert(std::string(activity_key(a)));
  l.nothing = s.nothing_favourable;
  return l;
}

bool has_spirit(const DayFacts& f, std::string_view key) {
  return std::any_of(f.spirits.begin(), f.spirits.end(), [&](Spirit s) { return spirit_key(s) == key; });
}

// Well-known days. The spirits follow from the month's branch and the day's
// pillar by the tables of the day-selection manuals; each row names the rule
// and what the almanac library lunar-javascript 1.7.7 prints for the day.
struct KnownDay {
  Date date;
  const char* pillar;                       // the day's stem and branch
  std::vector<const char*> spirits;         // present among others
  bool nothing;                             // 諸事不宜
  std::vector<const char*> yi, not_yi, ji;  // present / absent among favourable / present among unfavourable
  std::vector<const char*> not_ji = {};     // absent among unfavourable
};
const KnownDay kKnownDays[] = {
    // 子 month, 庚申, a 成 day: 大煞, 土符, 九坎, 五離 and 八專 outweigh its good
    // spirits; 除神 still allows cleansing and sweeping. Printed: 宜 解除 扫舍
    // 馀事勿取, 忌 诸事不宜.
    {{2026, 12, 12}, "庚申", {"大煞", "土符", "九坎", "五離", "八專", "除神"}, true, {"解除", "掃舍"},
     {"嫁娶", "安葬", "入宅", "出行"}, {}},
    // 四廢: in spring the metal days 庚申 and 辛酉 are abandoned (春庚申辛酉,
    // 夏壬子癸亥, 秋甲寅乙卯, 冬丙午丁巳). 寅 month. Printed: 宜 求医 治病 破屋
    // 坏垣 馀事勿取, 忌 开市 嫁娶.
    {{2024, 2, 26}, "庚申", {"四廢", "月破"}, true, {"破屋壞垣"}, {"嫁娶", "開市"}, {"嫁娶"}},
    // 月破: a 丑 day in the 午 month, opposite the month's branch; only pulling
    // down. Printed: 宜 破屋 坏垣, 忌 诸事不宜.
    {{2025, 7, 7}, "丁丑", {"月破", "大耗"}, true, {"破屋壞垣"}, {"祭祀", "出行"}, {}},
    // 月破 and 四廢 keep the offerings and the doctor where a spirit favours
    // them, under the nothing-favourable statement. 寅 month, 破 day with
    // 普護 and 解神. Printed: 宜 祭祀 解除 治病 破屋 坏垣 扫舍, 忌 馀事勿取.
    {{2024, 2, 14}, "戊申", {"月破", "普護"}, true, {"祭祀", "求醫", "破屋壞垣"}, {"嫁娶", "祈福"}, {"祈福"}},
    // 四廢 in spring (辛酉) with 陰德 and 福生. Printed: 宜 祭祀 沐浴 ….
    {{2024, 2, 27}, "辛酉", {"四廢", "陰德"}, true, {"祭祀"}, {"嫁娶", "出行"}, {"嫁娶"}},
    // A virtue raises the roof beam, and 月建 forbids digging, not a beam:
    // 戌 month, 建 day under 天德 and 月德. Printed: 宜 … 竖柱 上梁 …, 忌 动土
    // 破土 安葬.
    {{2027, 11, 3}, "丙戌", {"天德", "月德", "月建"}, false, {"豎柱上樑"}, {"營建", "安葬"}, {"營建", "安葬"}},
    // 平 under 天德合 and 天願 (with 六合): they lift the level day's ban, and
    // 河魁's and 月刑's, for what they favour. 巳 month. Printed: 宜 纳采 嫁娶
    // … 修造 动土 … 移徙 上梁 ….
    {{2024, 6, 1}, "丙申", {"天德合", "天願", "六合", "月刑", "河魁"}, false,
     {"嫁娶", "納采", "修造", "搬移", "豎柱上樑"}, {}, {"安葬"}},
    // 滿 forbids digging, not a beam or prayers for children: 申 month under
    // 月德; 午 month without a virtue. Printed: 宜 … 修造 上梁 …; 宜 … 求嗣 ….
    {{2024, 8, 26}, "壬戌", {"月德", "母倉"}, false, {"豎柱上樑", "求嗣"}, {}, {}, {"豎柱上樑", "求嗣"}},
    {{2024, 6, 13}, "戊申", {"相日"}, false, {"求嗣", "開市"}, {}, {}, {"求嗣"}},
    // Five bad spirits of which only three weigh on the household (天吏, 歸忌,
    // 土符; 血支, 血忌 and 觸水龍 forbid a craft) and no fierce star: poor, not
    // bad upon bad. 丑 month, 閉 day. Printed: 宜 祭祀 祈福 … 安床 … 交易.
    {{2024, 1, 13}, "丙子", {"六合", "天吏", "歸忌", "土符", "血支", "血忌", "觸水龍"}, false,
     {"安床", "立券交易", "祭祀"}, {"嫁娶"}, {"嫁娶"}},
    // 除 sweeps out and sets up no bed, even under a virtue. 丑 month.
    // Printed: no 安床.
    {{2024, 1, 27}, "庚寅", {"天德", "月德"}, false, {"嫁娶", "安葬"}, {"安床"}, {}},
    // 三合 raises a new building but mends no old one. 卯 month, 定 day.
    // Printed: 宜 … 起基 …, no 修造.
    {{2024, 3, 20}, "癸未", {"三合"}, false, {"營建", "嫁娶"}, {"修造"}, {}},
    // A wedding day: 戌 month, 庚午, 月恩 with 三合 and 天喜 (the wedding
    // spirits) and 鳴吠. Printed: 宜 … 嫁娶 ….
    {{2025, 10, 28}, "庚午", {"月恩", "三合", "天喜", "母倉"}, false, {"嫁娶", "納采"}, {}, {}},
    // A burial day: 辰 month, 壬申, 天德 and 月德 with 鳴吠 (the grave
    // spirit). Printed: 宜 … 安葬 破土 …, no 破土 among 忌.
    {{2027, 4, 23}, "壬申", {"天德", "月德", "鳴吠"}, false, {"安葬", "破土"}, {}, {}},
};

TEST(DaySelection, WellKnownDays) {
  for (const KnownDay& k : kKnownDays) {
    const DayFacts f = china_2020s().facts(k.date);
    SCOPED_TRACE(day_key(k.date));
    EXPECT_EQ(Texts(Lang::ZhHant).pillar(f.day_pillar.index), k.pillar);
    for (const char* s : k.spirits) EXPECT_TRUE(has_spirit(f, s)) << s;
    const DaySelection sel = day_selection(f);
    const Lists l = lists_of(sel);
    EXPECT_EQ(l.nothing, k.nothing);
    for (const char* a : k.yi) EXPECT_TRUE(l.yi.count(a)) << "favourable " << a;
    for (const char* a : k.not_yi) EXPECT_FALSE(l.yi.count(a)) << "not favourable " << a;
    for (const char* a : k.ji) EXPECT_TRUE(l.ji.count(a)) << "unfavourable " << a;
    for (const char* a : k.not_ji) EXPECT_FALSE(l.ji.count(a)) << "not unfavourable " << a;
    if (k.nothing) {
      EXPECT_EQ(sel.tier, "plain");
      EXPECT_EQ(sel.grade, 3);
    }
  }
}

// Every day 1901-2100 (UTC+8, whose lists the UTC+9 packs share but for
// term days): the lists never overlap, a day with an empty favourable list
// says that nothing is favourable, nothing favourable leaves no finder
// activity favourable but the offerings of a month-breaker or abandoned day
// and rates the day plain, every finder term is reached on both sides, and
// burial is favourable without breaking ground being unfavourable on some
// days.
TEST(DaySelection, StructureOfEveryDay) {
  const Zone zone(1901, 2100, 8);
  std::set<std::string> yi, ji;
  std::set<Activity> used;
  int burial_days = 0, nothing_days = 0;
  for (long n = day_number(1901, 1, 1); n <= day_number(2100, 12, 31); ++n) {
    const DayFacts f = zone.facts(date_of(n));
    const DaySelection s = day_selection(f);
    for (Activity a : s.yi) {
      EXPECT_EQ(std::find(s.ji.begin(), s.ji.end(), a), s.ji.end()) << day_key(f.date);
      yi.insert(std::string(activity_key(a)));
      used.insert(a);
    }
    for (Activity a : s.ji) {
      ji.insert(std::string(activity_key(a)));
      used.insert(a);
    }
    EXPECT_TRUE(s.tier == "great" || s.tier == "good" || s.tier == "plain") << day_key(f.date);
    if (s.nothing_favourable) {
      ++nothing_days;
      EXPECT_EQ(s.tier, "plain");
    }
    const Lists l = lists_of(s);
    if (s.yi.empty()) EXPECT_TRUE(s.nothing_favourable) << day_key(f.date);
    if (s.nothing_favourable) {
      const bool abandoned = has_spirit(f, "月破") || has_spirit(f, "四廢");
      for (const FinderActivity& a : kFinder) {
        for (const std::string& k : a.favourable) {
          if (k != "祭祀" || !abandoned) EXPECT_FALSE(l.yi.count(k)) << day_key(f.date) << " " << k;
        }
      }
    }
    burial_days += fits(l, kFinder.back());
  }
  for (const FinderActivity& a : kFinder) {
    for (const auto* keys : {&a.favourable, &a.blocking}) {
      for (const std::string& k : *keys) EXPECT_TRUE(ji.count(k)) << "never unfavourable: " << k;
    }
    for (const std::string& k : a.favourable) EXPECT_TRUE(yi.count(k)) << "never favourable: " << k;
  }
  EXPECT_GT(burial_days, 1000);
  EXPECT_GT(nothing_days, 0);
  // Every activity the rules produce reads in all five languages, in the
  // language's own script, never as its key outside Chinese.
  for (Activity a : used) {
    SCOPED_TRACE(std::string(activity_key(a)));
    EXPECT_EQ(activity_text(a, Lang::ZhHant), activity_key(a));
    for (Lang lang : kPackLangs) EXPECT_FALSE(activity_text(a, lang).empty());
    const std::string_view en = activity_text(a, Lang::En), ko = activity_text(a, Lang::Ko);
    EXPECT_TRUE(std::all_of(en.begin(), en.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    // Hangul syllables (U+AC00-U+D7A3) begin with the bytes 0xEA-0xED in UTF-8.
    EXPECT_TRUE(std::any_of(ko.begin(), ko.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0xEA && static_cast<unsigned char>(c) <= 0xED;
    }));
  }
}

// ---- comparison with lunar-javascript ----

std::vector<json> reference_days(int first, int last) {
  std::istringstream lines(testing::command_output("node " TIDEWELL_ALMANAC_REFERENCE_SCRIPT " " +
                                                   std::to_string(first) + " " + std::to_string(last)));
  std::vector<json> out;
  for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
  return out;
}

const char* const kMansionsHans[28] = {"角", "亢", "氐", "房", "心", "尾", "箕", "斗", "牛", "女",
                                       "虚", "危", "室", "壁", "奎", "娄", "胃", "昴", "毕", "觜",
                                       "参", "井", "鬼", "柳", "星", "张", "翼", "轸"};
const char* const kOfficersHans[12] = {"建", "除", "满", "平", "定", "执", "破", "危", "成", "收", "开", "闭"};
const char* const kShaDirections[4] = {"南", "东", "北", "西"};

TEST(DaySelection, AgreesWithAnIndependentAlmanacLibrary) {
  constexpr int kFirst = 2024, kLast = 2027;
  const Texts zh(Lang::ZhHant);
  int days = 0, facts_differ = 0;
  int nothing_same = 0, nothing_ours = 0, nothing_theirs = 0;
  int fit_same = 0, fit_total = 0, wedding_same = 0;
  int key_same = 0, key_total = 0, ref_same = 0, ref_total = 0, opposed = 0;
  std::map<std::string, int> fit_same_by_activity;
  const std::vector<json> reference = reference_days(kFirst, kLast);
  // The library's vocabulary in practice: an activity it never names in
  // these years (醞釀, for one) cannot be compared, and is left out.
  std::set<std::string> vocabulary;
  for (const json& r : reference) {
    for (const char* side : {"yi", "ji"}) {
      for (const auto& k : r[side]) vocabulary.insert(k.get<std::string>());
    }
  }
  for (const json& r : reference) {
    const std::string date = r["date"];
    const Date d{std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
    const DayFacts f = china_2020s().facts(d);
    ++days;
    // The computed facts agree exactly (simplified and traditional forms of a
    // pillar are the same characters).
    const bool facts_equal = zh.pillar(f.year.index) == r["year"] && zh.pillar(f.month.index) == r["month"] &&
                             zh.pillar(f.day_pillar.index) == r["day"] && kOfficersHans[f.officer] == r["officer"] &&
                             kMansionsHans[f.mansion] == r["mansion"] && zh.pillar(f.clash.index) == r["clash"] &&
                             kShaDirections[f.sha] == r["sha"] &&
                             std::equal(f.auspicious_hours.begin(), f.auspicious_hours.end(), r["hours"].begin(),
                                        [](bool a, const json& b) { return a == (b == 1); });
    if (!facts_equal) {
      ++facts_differ;
      ADD_FAILURE() << date << " facts differ: " << r.dump();
    }

    const Lists ours = lists_of(day_selection(f));
    Lists theirs;
    for (const auto& k : r["yi"]) theirs.yi.insert(k.get<std::string>());
    for (const auto& k : r["ji"]) theirs.ji.insert(k.get<std::string>());
    theirs.nothing = r["nothing"];
    nothing_same += ours.nothing == theirs.nothing;
    nothing_ours += ours.nothing && !theirs.nothing;
    nothing_theirs += theirs.nothing && !ours.nothing;
    for (const FinderActivity& a : kFinder) {
      const bool same = fits(ours, a) == fits(theirs, a);
      fit_same += same;
      ++fit_total;
      fit_same_by_activity[a.name] += same;
    }
    wedding_same += fits(ours, kFinder[0]) == fits(theirs, kFinder[0]);
    // Each activity that either side names: favourable, unfavourable or
    // neither on both sides; opposed when one side's favourable is the
    // other's unfavourable. The library prints a condensed list (about nine
    // favourable, four unfavourable of our terms), ours every activity the
    // rules give, so the same standing is also counted over the activities
    // the library names.
    std::set<std::string> named;
    for (const Lists* l : {&ours, static_cast<const Lists*>(&theirs)}) {
      named.insert(l->yi.begin(), l->yi.end());
      named.insert(l->ji.begin(), l->ji.end());
    }
    for (const std::string& k : named) {
      if (!vocabulary.count(k)) continue;
      const bool same = ours.yi.count(k) == theirs.yi.count(k) && ours.ji.count(k) == theirs.ji.count(k);
      ++key_total;
      key_same += same;
      opposed += (ours.yi.count(k) && theirs.ji.count(k)) || (ours.ji.count(k) && theirs.yi.count(k));
      if (theirs.yi.count(k) || theirs.ji.count(k)) {
        ++ref_total;
        ref_same += same;
      }
    }
  }
  auto pct = [](int a, int b) { return 100.0 * a / std::max(b, 1); };
  std::ostringstream report;
  report.precision(1);
  report << std::fixed << "lunar-javascript " << kFirst << "-" << kLast << ", " << days << " days:\n"
         << "  facts equal on " << days - facts_differ << " days\n"
         << "  day finder's verdict (13 activities x days) the same: " << pct(fit_same, fit_total) << "%\n"
         << "  wedding verdict the same: " << pct(wedding_same, days) << "%\n"
         << "  nothing favourable the same: " << pct(nothing_same, days) << "% (ours only " << nothing_ours
         << ", theirs only " << nothing_theirs << ")\n"
         << "  activities named by either side with the same standing: " << pct(key_same, key_total)
         << "%, opposed: " << pct(opposed, key_total) << "%\n"
         << "  activities named by the library with the same standing here: " << pct(ref_same, ref_total) << "%\n";
  for (const auto& [name, same] : fit_same_by_activity) report << "    " << name << ": " << pct(same, days) << "%\n";
  std::cout << report.str();
  EXPECT_EQ(facts_differ, 0);
  // Floors a little under the figures of today's rules, so a regression of
  // the tables shows; the remaining differences are those of the schools of
  // rules (see the note in day_selection.cpp).
  EXPECT_GE(pct(fit_same, fit_total), 78.0) << report.str();
  EXPECT_GE(pct(wedding_same, days), 77.0) << report.str();
  EXPECT_GE(pct(nothing_same, days), 84.0) << report.str();
  EXPECT_GE(pct(ref_same, ref_total), 60.0) << report.str();
  EXPECT_LE(pct(opposed, key_total), 8.0) << report.str();
}

}  // namespace
}  // namespace tidewell::datagen
