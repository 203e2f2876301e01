#include "service/datagen/texts.hpp"

#include <cstdio>

namespace tidewell::datagen {
namespace {

// One text per pack language, in the order of Lang.
using PerLang = std::array<const char*, 5>;
int at(Lang lang) { return static_cast<int>(lang); }

std::string format(const char* pattern, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, args...);
  return buf;
}

constexpr const char* kStemsZh[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranchesZh[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
constexpr const char* kStemsEn[10] = {"Jia", "Yi", "Bing", "Ding", "Wu", "Ji", "Geng", "Xin", "Ren", "Gui"};
constexpr const char* kBranchesEn[12] = {"Zi", "Chou", "Yin", "Mao", "Chen", "Si",
                                         "Wu", "Wei", "Shen", "You", "Xu", "Hai"};
constexpr const char* kStemsKo[10] = {"갑", "을", "병", "정", "무", "기", "경", "신", "임", "계"};
constexpr const char* kBranchesKo[12] = {"자", "축", "인", "묘", "진", "사", "오", "미", "신", "유", "술", "해"};

constexpr PerLang kAnimals[12] = {
    PerLang{"鼠", "鼠", "Rat", "鼠", "쥐"},      PerLang{"牛", "牛", "Ox", "牛", "소"},
    PerLang{"虎", "虎", "Tiger", "虎", "호랑이"}, PerLang{"兔", "兔", "Rabbit", "兎", "토끼"},
    PerLang{"龍", "龙", "Dragon", "龍", "용"},    PerLang{"蛇", "蛇", "Snake", "蛇", "뱀"},
    PerLang{"馬", "马", "Horse", "馬", "말"},     PerLang{"羊", "羊", "Goat", "羊", "양"},
    PerLang{"猴", "猴", "Monkey", "猿", "원숭이"}, PerLang{"雞", "鸡", "Rooster", "鶏", "닭"},
    PerLang{"狗", "狗", "Dog", "犬", "개"},       PerLang{"豬", "猪", "Pig", "猪", "돼지"},
};

constexpr PerLang kWeekdays[7] = {
    PerLang{"星期日", "星期日", "Sunday", "日曜日", "일요일"},
    PerLang{"星期一", "星期一", "Monday", "月曜日", "월요일"},
    PerLang{"星期二", "星期二", "Tuesday", "火曜日", "화요일"},
    PerLang{"星期三", "星期三", "Wednesday", "水曜日", "수요일"},
    PerLang{"星期四", "星期四", "Thursday", "木曜日", "목요일"},
    PerLang{"星期五", "星期五", "Friday", "金曜日", "금요일"},
    PerLang{"星期六", "星期六", "Saturday", "土曜日", "토요일"},
};

constexpr PerLang kTerms[24] = {
    PerLang{"小寒", "小寒", "Minor Cold", "小寒", "소한"},
    PerLang{"大寒", "大寒", "Major Cold", "大寒", "대한"},
    PerLang{"立春", "立春", "Start of Spring", "立春", "입춘"},
    PerLang{"雨水", "雨水", "Rain Water", "雨水", "우수"},
    PerLang{"驚蟄", "惊蛰", "Awakening of Insects", "啓蟄", "경칩"},
    PerLang{"春分", "春分", "Spring Equinox", "春分", "춘분"},
    PerLang{"清明", "清明", "Clear and Bright", "清明", "청명"},
    PerLang{"穀雨", "谷雨", "Grain Rain", "穀雨", "곡우"},
    PerLang{"立夏", "立夏", "Start of Summer", "立夏", "입하"},
    PerLang{"小滿", "小满", "Grain Buds", "小満", "소만"},
    PerLang{"芒種", "芒种", "Grain in Ear", "芒種", "망종"},
    PerLang{"夏至", "夏至", "Summer Solstice", "夏至", "하지"},
    PerLang{"小暑", "小暑", "Minor Heat", "小暑", "소서"},
    PerLang{"大暑", "大暑", "Major Heat", "大暑", "대서"},
    PerLang{"立秋", "立秋", "Start of Autumn", "立秋", "입추"},
    PerLang{"處暑", "处暑", "End of Heat", "処暑", "처서"},
    PerLang{"白露", "白露", "White Dew", "白露", "백로"},
    PerLang{"秋分", "秋分", "Autumn Equinox", "秋分", "추분"},
    PerLang{"寒露", "寒露", "Cold Dew", "寒露", "한로"},
    PerLang{"霜降", "霜降", "Frost's Descent", "霜降", "상강"},
    PerLang{"立冬", "立冬", "Start of Winter", "立冬", "입동"},
    PerLang{"小雪", "小雪", "Minor Snow", "小雪", "소설"},
    PerLang{"大雪", "大雪", "Major Snow", "大雪", "대설"},
    PerLang{"冬至", "冬至", "Winter Solstice", "冬至", "동지"},
};

// Seasons of the twelve solar months, from the 寅 month.
constexpr PerLang kSeasons[12] = {
    PerLang{"孟春", "孟春", "early spring", "孟春", "맹춘"}, PerLang{"仲春", "仲春", "mid-spring", "仲春", "중춘"},
    PerLang{"季春", "季春", "late spring", "季春", "계춘"},  PerLang{"孟夏", "孟夏", "early summer", "孟夏", "맹하"},
    PerLang{"仲夏", "仲夏", "midsummer", "仲夏", "중하"},    PerLang{"季夏", "季夏", "late summer", "季夏", "계하"},
    PerLang{"孟秋", "孟秋", "early autumn", "孟秋", "맹추"}, PerLang{"仲秋", "仲秋", "mid-autumn", "仲秋", "중추"},
    PerLang{"季秋", "季秋", "late autumn", "季秋", "계추"},  PerLang{"孟冬", "孟冬", "early winter", "孟冬", "맹동"},
    PerLang{"仲冬", "仲冬", "midwinter", "仲冬", "중동"},    PerLang{"季冬", "季冬", "late winter", "季冬", "계동"},
};

constexpr const char* kLunarMonthsHant[12] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                              "七月", "八月", "九月", "十月", "冬月", "臘月"};
constexpr const char* kLunarMonthsHans[12] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                              "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr const char* kLunarDays[30] = {
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

constexpr PerLang kFestivalAbbr[kFestivalCount] = {
    PerLang{"春節", "春节", "LNY", "春節", "설날"},
    PerLang{"元宵", "元宵", "Lantern", "元宵", "대보름"},
    PerLang{"端午", "端午", "Dragon Boat", "端午", "단오"},
    PerLang{"七夕", "七夕", "Qixi", "七夕", "칠석"},
    PerLang{"中元", "中元", "Ghost", "中元", "백중"},
    PerLang{"中秋", "中秋", "Mid-Autumn", "中秋", "추석"},
    PerLang{"重陽", "重阳", "Double 9th", "重陽", "중양"},
    PerLang{"臘八", "腊八", "Laba", "臘八", "납팔"},
    PerLang{"除夕", "除夕", "NY Eve", "除夕", "그믐"},
};
constexpr PerLang kFestivalName[kFestivalCount] = {
    PerLang{"春節（農曆新年）", "春节（农历新年）", "Lunar New Year", "春節（旧正月）", "설날"},
    PerLang{"元宵節", "元宵节", "Lantern Festival", "元宵節", "정월 대보름"},
    PerLang{"端午節", "端午节", "Dragon Boat Festival", "端午節", "단오"},
    PerLang{"七夕", "七夕节", "Qixi Festival", "七夕（旧暦）", "칠석"},
    PerLang{"中元節", "中元节", "Ghost Festival", "中元節", "백중"},
    PerLang{"中秋節", "中秋节", "Mid-Autumn Festival", "中秋節（十五夜）", "추석"},
    PerLang{"重陽節", "重阳节", "Double Ninth Festival", "重陽節", "중양절"},
    PerLang{"臘八節", "腊八节", "Laba Festival", "臘八節", "납팔절"},
    PerLang{"除夕", "除夕", "Lunar New Year's Eve", "旧暦の大晦日", "섣달 그믐"},
};

constexpr PerLang kOfficers[12] = {
    PerLang{"建", "建", "Establish", "建", "건"},  PerLang{"除", "除", "Remove", "除", "제"},
    PerLang{"滿", "满", "Full", "満", "만"},       PerLang{"平", "平", "Balance", "平", "평"},
    PerLang{"定", "定", "Settle", "定", "정"},     PerLang{"執", "执", "Hold", "執", "집"},
    PerLang{"破", "破", "Break", "破", "파"},      PerLang{"危", "危", "Danger", "危", "위"},
    PerLang{"成", "成", "Success", "成", "성"},    PerLang{"收", "收", "Receive", "納", "수"},
    PerLang{"開", "开", "Open", "開", "개"},       PerLang{"閉", "闭", "Close", "閉", "폐"},
};

constexpr PerLang kMansions[28] = {
    PerLang{"角", "角", "Horn", "角", "각"},          PerLang{"亢", "亢", "Neck", "亢", "항"},
    PerLang{"氐", "氐", "Root", "氐", "저"},          PerLang{"房", "房", "Room", "房", "방"},
    PerLang{"心", "心", "Heart", "心", "심"},         PerLang{"尾", "尾", "Tail", "尾", "미"},
    PerLang{"箕", "箕", "Winnowing Basket", "箕", "기"}, PerLang{"斗", "斗", "Dipper", "斗", "두"},
    PerLang{"牛", "牛", "Ox", "牛", "우"},            PerLang{"女", "女", "Girl", "女", "여"},
    PerLang{"虛", "虚", "Emptiness", "虚", "허"},     PerLang{"危", "危", "Rooftop", "危", "위"},
    PerLang{"室", "室", "Encampment", "室", "실"},    PerLang{"壁", "壁", "Wall", "壁", "벽"},
    PerLang{"奎", "奎", "Legs", "奎", "규"},          PerLang{"婁", "娄", "Bond", "婁", "루"},
    PerLang{"胃", "胃", "Stomach", "胃", "위"},       PerLang{"昴", "昴", "Hairy Head", "昴", "묘"},
    PerLang{"畢", "毕", "Net", "畢", "필"},           PerLang{"觜", "觜", "Turtle Beak", "觜", "자"},
    PerLang{"參", "参", "Three Stars", "参", "삼"},   PerLang{"井", "井", "Well", "井", "정"},
    PerLang{"鬼", "鬼", "Ghost", "鬼", "귀"},         PerLang{"柳", "柳", "Willow", "柳", "류"},
    PerLang{"星", "星", "Star", "星", "성"},          PerLang{"張", "张", "Extended Net", "張", "장"},
    PerLang{"翼", "翼", "Wings", "翼", "익"},         PerLang{"軫", "轸", "Chariot", "軫", "진"},
};

constexpr PerLang kPathSpirits[12] = {
    PerLang{"青龍", "青龙", "Azure Dragon", "青龍", "청룡"},
    PerLang{"明堂", "明堂", "Bright Hall", "明堂", "명당"},
    PerLang{"天刑", "天刑", "Heavenly Punishment", "天刑", "천형"},
    PerLang{"朱雀", "朱雀", "Vermilion Bird", "朱雀", "주작"},
    PerLang{"金匱", "金匮", "Golden Coffer", "金匱", "금궤"},
    PerLang{"天德", "天德", "Heavenly Virtue Star", "天徳", "천덕"},
    PerLang{"白虎", "白虎", "White Tiger", "白虎", "백호"},
    PerLang{"玉堂", "玉堂", "Jade Hall", "玉堂", "옥당"},
    PerLang{"天牢", "天牢", "Heavenly Prison", "天牢", "천뢰"},
    PerLang{"玄武", "玄武", "Black Tortoise", "玄武", "현무"},
    PerLang{"司命", "司命", "Life Keeper", "司命", "사명"},
    PerLang{"勾陳", "勾陈", "Coiled Snake", "勾陳", "구진"},
};

constexpr PerLang kGrades[4] = {
    PerLang{"大吉", "大吉", "Very good", "大吉", "대길"},
    PerLang{"吉", "吉", "Good", "吉", "길"},
    PerLang{"平", "平", "Fair", "平", "평"},
    PerLang{"凶", "凶", "Poor", "凶", "흉"},
};

constexpr PerLang kDirections[4] = {
    PerLang{"南", "南", "south", "南", "남"}, PerLang{"東", "东", "east", "東", "동"},
    PerLang{"北", "北", "north", "北", "북"}, PerLang{"西", "西", "west", "西", "서"},
};

// The exact "nothing favourable" texts the day finder recognises, one per script.
constexpr PerLang kNothingFavourable = {"諸事不宜", "诸事不宜", "Nothing favourable today",
                                        "本日は万事に不向き", "오늘은 모든 일이 마땅하지 않음"};

}  // namespace

std::string Texts::pillar(int i) const {
  const int s = i % 10, b = i % 12;
  switch (lang_) {
    case Lang::En: return std::string(kStemsEn[s]) + "-" + kBranchesEn[b];
    case Lang::Ko: return std::string(kStemsKo[s]) + kBranchesKo[b];
    default: return std::string(kStemsZh[s]) + kBranchesZh[b];
  }
}

std::string Texts::animal(int branch) const { return kAnimals[branch][at(lang_)]; }

std::string Texts::header(int weekday, int week) const {
  const std::string day = kWeekdays[weekday][at(lang_)];
  if (week < 0) return day;
  switch (lang_) {
    case Lang::ZhHant: return day + format(" · 第%d週", week);
    case Lang::ZhHans: return day + format(" · 第%d周", week);
    case Lang::En: return day + format(" · Week %d", week);
    case Lang::Ja: return day + format(" · 第%d週", week);
    case Lang::Ko: return day + format(" · %d주차", week);
  }
  return day;
}

std::string Texts::pillars_fact(int year60, int month60, int year_branch) const {
  const std::string y = pillar(year60), m = pillar(month60), a = animal(year_branch);
  switch (lang_) {
    case Lang::En: return y + " (" + a + ") year · " + m + " month";
    case Lang::Ko: return y + "(" + a + ")년 · " + m + "월";
    case Lang::Ja: return y + "（" + a + "）年 · " + m + "月";
    default: return y + "（" + a + "）年 · " + m + "月";
  }
}

std::string Texts::day_pillar_fact(int day60) const {
  switch (lang_) {
    case Lang::En: return pillar(day60) + " day";
    case Lang::Ko: return pillar(day60) + "일";
    default: return pillar(day60) + "日";
  }
}

std::string Texts::lunar_date(int month, bool leap, int day) const {
  switch (lang_) {
    case Lang::ZhHant: return std::string("農曆") + (leap ? "閏" : "") + kLunarMonthsHant[month - 1] + kLunarDays[day - 1];
    case Lang::ZhHans: return std::string("农历") + (leap ? "闰" : "") + kLunarMonthsHans[month - 1] + kLunarDays[day - 1];
    case Lang::En: return format("Lunar %smonth %d, day %d", leap ? "leap " : "", month, day);
    case Lang::Ja: return format("旧暦%s%d月%d日", leap ? "閏" : "", month, day);
    case Lang::Ko: return format("음력 %s%d월 %d일", leap ? "윤" : "", month, day);
  }
  return {};
}

std::string Texts::lunar_grid_label(int month, bool leap, int day) const {
  switch (lang_) {
    case Lang::ZhHant:
      return day == 1 ? std::string(leap ? "閏" : "") + kLunarMonthsHant[month - 1] : kLunarDays[day - 1];
    case Lang::ZhHans:
      return day == 1 ? std::string(leap ? "闰" : "") + kLunarMonthsHans[month - 1] : kLunarDays[day - 1];
    case Lang::En: return day == 1 ? format("%s%d/1", leap ? "L" : "", month) : format("%d", day);
    case Lang::Ja: return day == 1 ? format("%s%d/1", leap ? "閏" : "", month) : format("%d", day);
    case Lang::Ko: return format("%s%d.%d", leap ? "윤" : "", month, day);
  }
  return {};
}

std::string Texts::month_command(int m) const {
  const int branch = (m + 2) % 12;
  const std::string season = kSeasons[m][at(lang_)];
  switch (lang_) {
    case Lang::ZhHant:
    case Lang::ZhHans: return std::string("月令：") + kBranchesZh[branch] + "月（" + season + "）";
    case Lang::En: return std::string("Month command: ") + kBranchesEn[branch] + " month (" + season + ")";
    case Lang::Ja: return std::string("月令：") + kBranchesZh[branch] + "月（" + season + "）";
    case Lang::Ko: return std::string("월령: ") + kBranchesKo[branch] + "월(" + season + ")";
  }
  return {};
}

std::string Texts::term_name(int term) const { return kTerms[term][at(lang_)]; }

std::string Texts::term_fact(int term, int minutes, int offset_hours) const {
  const std::string name = term_name(term);
  const std::string time = format("%02d:%02d", minutes / 60, minutes % 60);
  switch (lang_) {
    case Lang::En: return name + " at " + time + format(" (UTC+%d)", offset_hours);
    case Lang::Ko: return name + " " + time + format(" (UTC+%d)", offset_hours);
    default: return name + " " + time + format("（UTC+%d）", offset_hours);
  }
}

std::string Texts::term_note(int term) const {
  const int longitude = (285 + 15 * term) % 360;
  switch (lang_) {
    case Lang::ZhHant: return format("太陽到達黃經 %d°", longitude);
    case Lang::ZhHans: return format("太阳到达黄经 %d°", longitude);
    case Lang::En: return format("The Sun reaches ecliptic longitude %d°", longitude);
    case Lang::Ja: return format("太陽黄経 %d°", longitude);
    case Lang::Ko: return format("태양 황경 %d°", longitude);
  }
  return {};
}

std::string Texts::festival_abbr(Festival f) const { return kFestivalAbbr[f][at(lang_)]; }
std::string Texts::festival_name(Festival f) const { return kFestivalName[f][at(lang_)]; }

std::string Texts::officer(int o) const { return kOfficers[o][at(lang_)]; }

std::string Texts::officer_item(int o) const {
  switch (lang_) {
    case Lang::ZhHant: return std::string("建除十二神：") + officer(o) + "日";
    case Lang::ZhHans: return std::string("建除十二神：") + officer(o) + "日";
    case Lang::En: return "Day officer: " + officer(o);
    case Lang::Ja: return std::string("十二直：") + officer(o);
    case Lang::Ko: return "십이직: " + officer(o);
  }
  return {};
}

std::string Texts::mansion_item(int m) const {
  const std::string name = kMansions[m][at(lang_)];
  switch (lang_) {
    case Lang::En: return "Lunar mansion: " + name;
    case Lang::Ko: return "이십팔수: " + name;
    default: return "二十八宿：" + name + "宿";
  }
}

std::string Texts::path_spirit(int spirit) const { return kPathSpirits[spirit][at(lang_)]; }

std::string Texts::path_spirit_item(int spirit, bool yellow) const {
  switch (lang_) {
    case Lang::ZhHant: return std::string("值日：") + path_spirit(spirit) + (yellow ? "（黃道）" : "（黑道）");
    case Lang::ZhHans: return std::string("值日：") + path_spirit(spirit) + (yellow ? "（黄道）" : "（黑道）");
    case Lang::En: return "Day spirit: " + path_spirit(spirit) + (yellow ? " (yellow path)" : " (black path)");
    case Lang::Ja: return std::string("日の神：") + path_spirit(spirit) + (yellow ? "（黄道）" : "（黒道）");
    case Lang::Ko: return "일신: " + path_spirit(spirit) + (yellow ? "(황도)" : "(흑도)");
  }
  return {};
}

std::string Texts::raw_grade(int spirit, bool yellow) const {
  switch (lang_) {
    case Lang::ZhHant: return std::string(yellow ? "黃道日" : "黑道日") + "（" + path_spirit(spirit) + "）";
    case Lang::ZhHans: return std::string(yellow ? "黄道日" : "黑道日") + "（" + path_spirit(spirit) + "）";
    case Lang::En: return std::string(yellow ? "Yellow-path day" : "Black-path day") + " (" + path_spirit(spirit) + ")";
    case Lang::Ja: return std::string(yellow ? "黄道日" : "黒道日") + "（" + path_spirit(spirit) + "）";
    case Lang::Ko: return std::string(yellow ? "황도일" : "흑도일") + "(" + path_spirit(spirit) + ")";
  }
  return {};
}

std::string Texts::grade(int level) const { return kGrades[level][at(lang_)]; }

std::string Texts::clash(int clash60, int direction) const {
  const std::string a = animal(clash60 % 12), p = pillar(clash60), d = kDirections[direction][at(lang_)];
  switch (lang_) {
    case Lang::ZhHant: return "沖" + a + "（" + p + "）煞" + d;
    case Lang::ZhHans: return "冲" + a + "（" + p + "）煞" + d;
    case Lang::En: return "Clashes with the " + a + " (" + p + "); sha in the " + d;
    case Lang::Ja: return a + "（" + p + "）と衝・煞は" + d;
    case Lang::Ko: return "충 " + a + "(" + p + ") · 살 " + d + "쪽";
  }
  return {};
}

std::string Texts::hour_label(int hour60) const {
  if (lang_ == Lang::En) {
    const int b = hour60 % 12;
    const int from = (b * 2 + 23) % 24, to = (b * 2 + 1) % 24;
    return format("%s %02d–%02d", kBranchesEn[b], from, to);
  }
  return pillar(hour60);
}

std::string Texts::activity(Activity a) const { return std::string(activity_text(a, lang_)); }

int Texts::activity_flags(Activity a) const { return datagen::activity_flags(a, lang_); }

std::string Texts::nothing_favourable() const { return kNothingFavourable[at(lang_)]; }

std::string Texts::spirit(Spirit s) const { return std::string(spirit_name(s, lang_)); }

std::string Texts::verification_note(int offset_hours) const {
  switch (lang_) {
    case Lang::ZhHant: return format("干支、農曆與節氣依 UTC+%d 天文計算。", offset_hours);
    case Lang::ZhHans: return format("干支、农历与节气依 UTC+%d 天文计算。", offset_hours);
    case Lang::En: return format("Pillars, lunar dates and solar terms are computed astronomically for UTC+%d.", offset_hours);
    case Lang::Ja: return format("干支・旧暦・二十四節気は UTC+%d で天文計算しています。", offset_hours);
    case Lang::Ko: return format("간지·음력·절기는 UTC+%d 기준 천문 계산입니다.", offset_hours);
  }
  return {};
}

std::string Texts::disclaimer() const {
  switch (lang_) {
    case Lang::ZhHant: return "宜忌、吉凶與神煞依傳統擇日規則計算，屬替代服務的示範資料，不作擇日依據。";
    case Lang::ZhHans: return "宜忌、吉凶与神煞依传统择日规则计算，属替代服务的示范数据，不作择日依据。";
    case Lang::En:
      return "Activities, ratings and spirits follow the traditional day-selection rules; they are sample data of a "
             "stand-in service, not real advice.";
    case Lang::Ja: return "宜忌・吉凶・神煞は伝統的な選日法による計算で、代替サービスのサンプルデータです。実際の暦注ではありません。";
    case Lang::Ko: return "의기·길흉·신살은 전통 택일법에 따른 계산이며, 대체 서비스의 예시 데이터로 실제 택일 자료가 아닙니다.";
  }
  return {};
}

}  // namespace tidewell::datagen
