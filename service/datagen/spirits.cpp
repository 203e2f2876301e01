#include "service/datagen/spirits.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace tidewell::datagen {
namespace {

// Where a spirit stands, written as the manuals tabulate it:
//   "m:" twelve groups, one per solar month from the 寅 month to the 丑 month;
//   "s:" four groups, one per season (寅卯辰, 巳午未, 申酉戌, 亥子丑);
//   "d:" the same in every month (its groups are one).
// A group is "-" (no day) or a run of stems (the day's stem), branches (the day's branch) and
// stem-branch pairs (the day's pillar); the day qualifies when it matches any.
struct SpiritRule {
  const char* key;                       // Traditional Chinese name
  std::array<const char*, 4> names;      // zh-Hans, en, ja, ko
  const char* where;
  std::vector<Activity> favours, disfavours;
  // A bad spirit whose unfavourable activities stay unfavourable when a
  // virtue spirit stands beside it (遇德猶忌); the others give way to virtue
  // (從宜不從忌).
  bool holds = false;
};

// The manuals list each spirit's activities one by one; the groups below are
// the runs that recur in those lists.
const std::vector<Activity> kWorship = {kOfferings, kPrayers, kPrayingForChildren};
const std::vector<Activity> kPleas = {kPrayers, kPrayingForChildren};  // worship without the offerings
const std::vector<Activity> kWeddingRites = {kMarriage, kBetrothal, kEngagement, kTakingIn};
const std::vector<Activity> kBuilding = {kConstruction, kRepairs, kRoofBeam};
const std::vector<Activity> kHouseMoves = {kMoving, kMovingIn};
const std::vector<Activity> kDealings = {kOpening, kTrade, kReceivingMoney, kOpeningStores};
const std::vector<Activity> kGraveWorks = {kBurial, kGroundBreaking, kExhumation};
const std::vector<Activity> kFarming = {kPlanting, kHusbandry, kLivestock};
// Ground works: what the earth spirits forbid.
const std::vector<Activity> kEarthWorks = {kConstruction, kRepairs, kWell, kDykes, kPatching, kWalls, kRoads,
                                           kPlanting};

std::vector<Activity> join(std::initializer_list<std::vector<Activity>> lists) {
  std::vector<Activity> out;
  for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}

// What the lesser virtues (月恩, 四相, 時德) favour: the household's great
// affairs, but not killing, schooling, or the undertakings that want their own
// spirits (the roof beam, opening a shop, a deal, the engagement); the lesser
// tasks of a day come from the spirits and officers that name them.
const std::vector<Activity> kLesserVirtue =
    join({kWorship,
          {kMarriage, kBetrothal, kTakingIn, kConstruction, kRepairs, kMoving, kMovingIn, kTravel, kReceivingMoney,
           kBurial, kGroundBreaking, kExhumation, kExorcism, kPlanting}});
// What the virtue spirits (天德, 天德合, 月德, 天赦, 天願) favour: the same,
// and raising the roof beam, which the manuals name under each of them.
const std::vector<Activity> kVirtue = join({kLesserVirtue, {kRoofBeam}});

const std::vector<SpiritRule>& rules() {
  static const std::vector<SpiritRule> kRules = {
      // ---- good spirits ----
      // 天德: the virtue of heaven in each month (正月丁, 三月壬 …). In the
      // middle month of each season it stands in a trigram (坤, 乾, 艮, 巽),
      // a direction and no day: "-".
      {"天德", {"天德", "Heavenly Virtue", "天徳", "천덕"}, "m:丁 - 壬 辛 - 甲 癸 - 丙 乙 - 庚", kVirtue, {}},
      // 天德合: the stem that unites with 天德.
      {"天德合", {"天德合", "Heavenly Virtue Union", "天徳合", "천덕합"}, "m:壬 - 丁 丙 - 己 戊 - 辛 庚 - 乙", kVirtue, {}},
      // 月德: 寅午戌 months 丙, 亥卯未 甲, 申子辰 壬, 巳酉丑 庚.
      {"月德", {"月德", "Monthly Virtue", "月徳", "월덕"}, "m:丙 甲 壬 庚 丙 甲 壬 庚 丙 甲 壬 庚", kVirtue, {}},
      // 月德合: the stem that unites with 月德; it ranks with the lesser
      // virtues for the beam.
      {"月德合", {"月德合", "Monthly Virtue Union", "月徳合", "월덕합"}, "m:辛 己 丁 乙 辛 己 丁 乙 辛 己 丁 乙", kLesserVirtue, {}},
      // 天赦: the day when heaven pardons; no killing of animals on it.
      {"天赦", {"天赦", "Heavenly Pardon", "天赦", "천사"}, "s:戊寅 甲午 戊申 甲子", kVirtue, {kHunting, kFishing, kTrapping}},
      // 天願: the day when heaven grants wishes.
      {"天願", {"天愿", "Heavenly Wish", "天願", "천원"},
       "m:乙亥 甲戌 乙酉 丙申 丁未 戊午 己巳 庚辰 辛卯 壬寅 癸丑 甲子", kVirtue, {}},
      // 月恩, 四相 and 時德, the lesser virtues, favour the household's great
      // affairs (月恩 also opening a shop); unlike the virtues they do not
      // make the bad spirits give way.
      // 月恩: the month's stem of grace (the stem born of the month's element).
      {"月恩", {"月恩", "Monthly Grace", "月恩", "월은"}, "m:丙 丁 庚 己 戊 辛 壬 癸 庚 乙 甲 辛",
       join({kLesserVirtue, {kOpening}}), {}},
      // 四相: stems of the element the season gives strength to.
      {"四相", {"四相", "Four Ministers", "四相", "사상"}, "s:丙丁 戊己 壬癸 甲乙", kLesserVirtue, {}},
      // 時德: the season's virtue.
      {"時德", {"时德", "Seasonal Virtue", "時徳", "시덕"}, "s:午 辰 子 寅", kLesserVirtue, {}},
      // 天恩: fifteen days of heavenly grace in every month.
      {"天恩", {"天恩", "Heavenly Grace", "天恩", "천은"},
       "d:甲子 乙丑 丙寅 丁卯 戊辰 己卯 庚辰 辛巳 壬午 癸未 己酉 庚戌 辛亥 壬子 癸丑",
       {kOfferings, kPrayers, kVisiting, kTakingOffice, kBed}, {}},
      // 母倉: the branches of the element that gives birth to the season's.
      {"母倉", {"母仓", "Mother Granary", "母倉", "모창"},
       "m:亥子 亥子 巳午 寅卯 寅卯 巳午 辰戌丑未 辰戌丑未 巳午 申酉 申酉 巳午",
       {kOfferings, kReceivingMoney, kPlanting, kHusbandry, kLivestock, kBurial}, {}},
      // 王日, 官日, 守日, 相日, 民日: the season's five ranks.
      {"王日", {"王日", "King Day", "王日", "왕일"}, "s:寅 巳 申 亥",
       {kOfferings, kPrayers, kTakingOffice, kTravel, kComingOfAge}, {}},
      {"官日", {"官日", "Official Day", "官日", "관일"}, "s:卯 午 酉 子", {kTakingOffice}, {}},
      {"守日", {"守日", "Guardian Day", "守日", "수일"}, "s:酉 子 卯 午", {kDykes, kStorehouse, kPatching}, {}},
      // 相日, the minister's day, also opens shops and makes deals, as 六合
      // and 五富 do.
      {"相日", {"相日", "Minister Day", "相日", "상일"}, "s:巳 申 亥 寅",
       {kTakingOffice, kOpening, kTrade, kReceivingMoney}, {}},
      {"民日", {"民日", "People's Day", "民日", "민일"}, "s:午 酉 子 卯",
       {kVisiting, kEngagement, kBetrothal, kMarriage, kTakingIn, kMoving, kBed, kTravel, kOpening, kGrandOpening,
        kTrade, kContract, kReceivingMoney, kPlanting, kHusbandry, kLivestock},
       {}},
      // 三合: the branches that form a triad with the month's. It raises a
      // new building (營建) but mends no old one: repairs want the house's
      // own spirits (月空, 金堂) or a virtue.
      {"三合", {"三合", "Triple Harmony", "三合", "삼합"},
       "m:午戌 未亥 申子 酉丑 寅戌 亥卯 子辰 丑巳 寅午 卯未 辰申 巳酉",
       {kVisiting, kEngagement, kBetrothal, kMarriage, kTakingIn, kTailoring, kConstruction,
        kMoving, kMovingIn, kStorehouse, kWeaving, kBrewing, kTrade, kContract, kReceivingMoney, kMill,
        kLivestock, kOfferings, kBurial},
       {}},
      // 六合: the branch paired with the month's.
      {"六合", {"六合", "Six Harmonies", "六合", "육합"}, "m:亥 戌 酉 申 未 午 巳 辰 卯 寅 丑 子",
       {kVisiting, kEngagement, kMarriage, kTakingIn, kBed, kTravel, kRoofBeam, kWeaving, kBrewing, kOpening,
        kTrade, kContract, kReceivingMoney, kLivestock},
       {}},
      // 五合: 寅 and 卯 days, where stems and branches meet.
      {"五合", {"五合", "Five Unions", "五合", "오합"}, "d:寅 卯",
       {kVisiting, kMarriage, kBetrothal, kEngagement, kTravel, kOpening, kTrade, kBurial}, {}},
      // 天喜: the day of heavenly joy.
      {"天喜", {"天喜", "Heavenly Joy", "天喜", "천희"}, "m:戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉",
       {kVisiting, kTravel, kTakingOffice, kEngagement, kBetrothal, kMarriage}, {}},
      {"天醫", {"天医", "Heavenly Doctor", "天医", "천의"}, "m:丑 寅 卯 辰 巳 午 未 申 酉 戌 亥 子",
       {kDoctor, kAcupuncture}, {}},
      {"天馬", {"天马", "Heavenly Horse", "天馬", "천마"}, "m:午 申 戌 子 寅 辰 午 申 戌 子 寅 辰",
       {kTravel, kMoving}, {}},
      {"驛馬", {"驿马", "Post Horse", "駅馬", "역마"}, "m:申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥",
       {kTravel, kMoving, kTakingOffice}, {}},
      {"陽德", {"阳德", "Yang Virtue", "陽徳", "양덕"}, "m:戌 子 寅 辰 午 申 戌 子 寅 辰 午 申",
       {kTakingOffice}, {}},
      {"陰德", {"阴德", "Yin Virtue", "陰徳", "음덕"}, "m:酉 未 巳 卯 丑 亥 酉 未 巳 卯 丑 亥", {kOfferings}, {}},
      {"聖心", {"圣心", "Sage's Heart", "聖心", "성심"}, "m:亥 巳 子 午 丑 未 寅 申 卯 酉 辰 戌",
       {kOfferings, kPrayers}, {}},
      {"益後", {"益后", "Blessed Heirs", "益後", "익후"}, "m:子 午 丑 未 寅 申 卯 酉 辰 戌 巳 亥",
       {kOfferings, kPrayers, kPrayingForChildren}, {}},
      {"續世", {"续世", "Continuing Line", "続世", "속세"}, "m:丑 未 寅 申 卯 酉 辰 戌 巳 亥 午 子",
       {kOfferings, kPrayers, kPrayingForChildren}, {}},
      // 解神 and 除神: spirits that lift misfortune; washing and cleaning.
      {"解神", {"解神", "Releasing Spirit", "解神", "해신"}, "m:申 申 戌 戌 子 子 寅 寅 辰 辰 午 午",
       {kExorcism, kBathing, kHaircut, kNails, kDoctor}, {}},
      {"除神", {"除神", "Cleansing Spirit", "除神", "제신"}, "d:申 酉",
       {kExorcism, kBathing, kHaircut, kNails, kDoctor, kCleaning}, {}},
      // 鳴吠: days when the cock crows and the dog barks: good for graves.
      {"鳴吠", {"鸣吠", "Crowing and Barking", "鳴吠", "명폐"},
       "d:庚午 壬申 癸酉 壬午 甲申 乙酉 己酉 丙申 丁酉 壬子 庚寅 庚申 辛酉", kGraveWorks, {}},
      {"月空", {"月空", "Monthly Void", "月空", "월공"}, "m:壬 庚 丙 甲 壬 庚 丙 甲 壬 庚 丙 甲",
       {kRepairs, kConstruction}, {}},
      {"生氣", {"生气", "Living Breath", "生気", "생기"}, "m:子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥",
       {kPlanting}, {}},
      {"金堂", {"金堂", "Golden Hall", "金堂", "금당"}, "m:辰 戌 巳 亥 午 子 未 丑 申 寅 酉 卯",
       {kRepairs, kConstruction, kRoofBeam}, {}},
      {"玉宇", {"玉宇", "Jade Palace", "玉宇", "옥우"}, "m:卯 酉 辰 戌 巳 亥 午 子 未 丑 申 寅",
       {kMovingIn}, {}},
      {"普護", {"普护", "Universal Guard", "普護", "보호"}, "m:申 寅 酉 卯 戌 辰 亥 巳 子 午 丑 未",
       {kOfferings, kPrayers, kDoctor}, {}},
      {"福生", {"福生", "Birth of Fortune", "福生", "복생"}, "m:酉 卯 戌 辰 亥 巳 子 午 丑 未 寅 申",
       {kOfferings, kPrayers}, {}},
      {"敬安", {"敬安", "Reverent Peace", "敬安", "경안"}, "m:未 丑 申 寅 酉 卯 戌 辰 亥 巳 子 午",
       {kVisiting}, {}},
      {"要安", {"要安", "Essential Peace", "要安", "요안"}, "m:寅 申 卯 酉 辰 戌 巳 亥 午 子 未 丑",
       {kBed, kMovingIn}, {}},
      {"五富", {"五富", "Five Riches", "五富", "오부"}, "m:亥 寅 巳 申 亥 寅 巳 申 亥 寅 巳 申",
       {kReceivingMoney, kOpeningStores, kOpening, kTrade, kPlanting, kHusbandry, kLivestock}, {}},

      // ---- bad spirits ----
      // 月建: the month's own branch; the earth is not to be disturbed, and
      // no union, move or grave is begun against the month (遇德猶忌). A beam
      // is raised without touching the earth, so that is left alone.
      {"月建", {"月建", "Month Establishment", "月建", "월건"}, "m:寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑", {},
       join({kEarthWorks, kWeddingRites, kGraveWorks, {kBed, kSchool, kOpening, kOpeningStores, kFelling}}), true},
      // 月破: the branch opposite the month's; nothing is favourable but
      // pulling down, the doctor and the offerings (no prayers are said on it).
      {"月破", {"月破", "Month Breaker", "月破", "월파"}, "m:申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未",
       {kDemolition, kDoctor}, join({household_affairs(), kPleas}), true},
      {"大耗", {"大耗", "Great Loss", "大耗", "대모"}, "m:申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未", {},
       {kOpeningStores, kReceivingMoney, kStorehouse}},
      // 四廢: the stems and branches of the element that the season kills;
      // nothing is favourable, the offerings and the doctor apart, as on 月破.
      {"四廢", {"四废", "Four Abandoned Days", "四廃", "사폐"}, "s:庚申辛酉 壬子癸亥 甲寅乙卯 丙午丁巳", {},
       join({household_affairs(), kPleas}), true},
      // 月厭: the month's loathing, turning against the month; no weddings,
      // journeys, moves or building, even beside a virtue (遇德猶忌).
      {"月厭", {"月厌", "Month Loathing", "月厭", "월염"}, "m:戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥", {},
       join({kWeddingRites, kHouseMoves, kBuilding, {kTravel, kOpening}}), true},
      // 月煞, 劫煞, 災煞: the three sha of the month's triad: no building, no
      // dealings; 災煞 also no moving. The almanacs still break ground
      // (營建) under 劫煞 and 災煞.
      {"月煞", {"月煞", "Month Sha", "月殺", "월살"}, "m:丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰", {},
       join({kEarthWorks, kDealings, {kRoofBeam, kEngagement}})},
      {"劫煞", {"劫煞", "Robbery Sha", "劫殺", "겁살"}, "m:亥 申 巳 寅 亥 申 巳 寅 亥 申 巳 寅", {},
       join({kDealings, {kRepairs, kRoofBeam, kWell, kDykes, kWalls}})},
      {"災煞", {"灾煞", "Calamity Sha", "災殺", "재살"}, "m:子 酉 午 卯 子 酉 午 卯 子 酉 午 卯", {},
       join({kHouseMoves, {kRepairs, kRoofBeam, kWell, kDykes, kWalls}}), true},
      // 月刑: the branch that punishes the month's; with 天罡 and 河魁 (the
      // month's two fierce stars) it forbids the household's affairs.
      {"月刑", {"月刑", "Month Punishment", "月刑", "월형"}, "m:巳 子 辰 申 午 丑 寅 酉 未 亥 卯 戌", {},
       join({household_affairs(), {kVisiting}}), true},
      // 月害: the branch that harms the month's; unions, dealings, moves and
      // visits, not the building of a house.
      {"月害", {"月害", "Month Harm", "月害", "월해"}, "m:巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午", {},
       join({kWeddingRites, kDealings, kHouseMoves, {kVisiting, kDoctor}})},
      {"天罡", {"天罡", "Heavenly Ladle", "天罡", "천강"}, "m:巳 子 未 寅 酉 辰 亥 午 丑 申 卯 戌", {}, household_affairs(),
       true},
      {"河魁", {"河魁", "River Chief", "河魁", "하괴"}, "m:亥 午 丑 申 卯 戌 巳 子 未 寅 酉 辰", {}, household_affairs()},
      // 大時 (also 大敗, 咸池): the season's defeat; no dealings.
      {"大時", {"大时", "Great Time", "大時", "대시"}, "m:卯 子 酉 午 卯 子 酉 午 卯 子 酉 午", {},
       join({kDealings, {kTakingOffice}})},
      // 天吏 (also 致死): heaven's clerk of punishment; office, journeys,
      // lawsuits and openings, not the building of a house.
      {"天吏", {"天吏", "Heavenly Clerk", "天吏", "천리"}, "m:酉 午 卯 子 酉 午 卯 子 酉 午 卯 子", {},
       {kTakingOffice, kTravel, kLawsuit, kOpening}},
      // 往亡: going and not coming back.
      {"往亡", {"往亡", "Going and Perishing", "往亡", "왕망"}, "m:寅 巳 申 亥 卯 午 酉 子 辰 未 戌 丑", {},
       join({kWeddingRites, kHouseMoves, {kTravel, kTakingOffice, kOpening, kTrade, kHunting, kFishing, kTrapping}}),
       true},
      // 歸忌: no coming home on it: no bride brought home, no move, no return.
      {"歸忌", {"归忌", "Return Taboo", "帰忌", "귀기"}, "m:丑 寅 子 丑 寅 子 丑 寅 子 丑 寅 子", {},
       {kMoving, kMovingIn, kMarriage, kTravel}, true},
      // 九坎 (also 九焦): pits; nothing on water, nothing planted, no dealings.
      {"九坎", {"九坎", "Nine Pits", "九坎", "구감"}, "m:辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳", {},
       {kBoat, kFishing, kPlanting, kWell, kDykes, kPatching, kOpening, kTrade}, true},
      // 土符: the earth's talisman; no digging (a beam is no digging).
      {"土符", {"土符", "Earth Talisman", "土符", "토부"}, "m:丑 巳 酉 寅 午 戌 卯 未 亥 辰 申 子", {},
       join({kEarthWorks, kGraveWorks}), true},
      // 重日 and 復日: a death repeated; no graves.
      {"重日", {"重日", "Double Day", "重日", "중일"}, "d:巳 亥", {}, kGraveWorks, true},
      {"復日", {"复日", "Repeat Day", "復日", "복일"}, "m:甲 乙 戊 丙 丁 己 庚 辛 戊 壬 癸 己", {}, kGraveWorks,
       true},
      // 五離 and 八專: parting and self-absorption; no unions.
      {"五離", {"五离", "Five Partings", "五離", "오리"}, "d:申 酉", {}, {kEngagement, kVisiting, kTrade, kContract}},
      {"八專", {"八专", "Eight Unions", "八専", "팔전"}, "d:甲寅 丁未 己未 庚申 癸丑", {},
       {kBetrothal, kEngagement}},
      {"血支", {"血支", "Blood Branch", "血支", "혈지"}, "m:丑 寅 卯 辰 巳 午 未 申 酉 戌 亥 子", {}, {kAcupuncture}},
      {"血忌", {"血忌", "Blood Taboo", "血忌", "혈기"}, "m:丑 未 寅 申 卯 酉 辰 戌 巳 亥 午 子", {}, {kAcupuncture}},
      // 遊禍: a roaming calamity; no prayers or cures, even beside a virtue.
      {"遊禍", {"游祸", "Roaming Calamity", "遊禍", "유화"}, "m:巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥 申", {},
       {kOfferings, kPrayers, kPrayingForChildren, kExorcism, kDoctor}, true},
      // 地火: fire under the ground; nothing planted.
      {"地火", {"地火", "Earth Fire", "地火", "지화"}, "m:戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥", {}, {kPlanting}},
      // 大煞: the month's great sha.
      {"大煞", {"大煞", "Great Sha", "大殺", "대살"}, "m:戌 巳 午 未 寅 卯 辰 亥 子 丑 申 酉", {},
       {kMoving, kMovingIn, kConstruction}},
      // 四擊: strikes on the army; it forbids campaigns, not a household's
      // journeys.
      {"四擊", {"四击", "Four Strikes", "四撃", "사격"}, "s:戌 丑 辰 未", {}, {}},
      // 五虛: the season's empty branches; no money comes in.
      {"五虛", {"五虚", "Five Voids", "五虚", "오허"}, "s:巳酉丑 申子辰 亥卯未 寅午戌", {},
       {kOpeningStores, kStorehouse}},
      // 小耗: the minor loss; no dealings.
      {"小耗", {"小耗", "Minor Loss", "小耗", "소모"}, "m:未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午", {}, kDealings,
       true},
      {"死神", {"死神", "Death Spirit", "死神", "사신"}, "m:巳 午 未 申 酉 戌 亥 子 丑 寅 卯 辰", {},
       {kDoctor, kAcupuncture}},
      {"觸水龍", {"触水龙", "Water Dragon", "触水龍", "촉수룡"}, "d:丙子 癸丑 癸未", {}, {kBoat, kFishing}},
      // 四忌 and 四窮: the season's dead end; no weddings, no burials, no
      // dealings.
      {"四忌", {"四忌", "Four Taboos", "四忌", "사기"}, "s:甲子 丙子 庚子 壬子", {},
       join({kWeddingRites, kDealings, {kBurial}}), true},
      {"四窮", {"四穷", "Four Exhaustions", "四窮", "사궁"}, "s:乙亥 丁亥 辛亥 癸亥", {},
       join({kWeddingRites, kDealings, {kBurial}}), true},
  };
  return kRules;
}

constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranches = "子丑寅卯辰巳午未申酉戌亥";

int index_in(std::string_view list, std::string_view ch) {
  const size_t at = list.find(ch);
  return at == std::string_view::npos ? -1 : static_cast<int>(at / 3);  // CJK: three bytes each
}

// A group compiled: one bit per day pillar (0-59).
using DaySet = unsigned long long;

DaySet parse_group(std::string_view group, const char* key) {
  DaySet set = 0;
  if (group == "-") return set;
  for (size_t i = 0; i < group.size(); i += 3) {
    const std::string_view ch = group.substr(i, 3);
    const int stem = index_in(kStems, ch), branch = index_in(kBranches, ch);
    if (stem >= 0 && i + 6 <= group.size() && index_in(kBranches, group.substr(i + 3, 3)) >= 0) {
      set |= 1ull << pillar_of(stem, index_in(kBranches, group.substr(i + 3, 3))).index;
      i += 3;
    } else if (stem >= 0) {
      for (int p = stem; p < 60; p += 10) set |= 1ull << p;
    } else if (branch >= 0) {
      for (int p = branch; p < 60; p += 12) set |= 1ull << p;
    } else {
      throw std::logic_error(std::string("bad spirit table entry: ") + key);
    }
  }
  return set;
}

// For each spirit, the qualifying days of each month (indexed by month branch).
using SpiritDays = std::array<std::array<DaySet, 12>, kSpiritCount>;

SpiritDays compile() {
  if (rules().size() != kSpiritCount) throw std::logic_error("spirit table and Spirit differ");
  SpiritDays days{};
  for (int s = 0; s < kSpiritCount; ++s) {
    const SpiritRule& r = rules()[s];
    const std::string_view where(r.where);
    std::vector<DaySet> groups;
    size_t at = 2;
    while (at < where.size()) {
      size_t end = where.find(' ', at);
      if (end == std::string_view::npos) end = where.size();
      groups.push_back(parse_group(where.substr(at, end - at), r.key));
      at = end + 1;
    }
    const char form = where[0];
    if (form == 'd') {
      DaySet all = 0;
      for (DaySet g : groups) all |= g;
      groups = {all};
    }
    const size_t expected = form == 'm' ? 12 : form == 's' ? 4 : 1;
    if (groups.size() != expected) throw std::logic_error(std::string("bad spirit table entry: ") + r.key);
    for (int m = 0; m < 12; ++m) {  // m: month from 寅
      const DaySet set = form == 'm' ? groups[m] : form == 's' ? groups[m / 3] : groups[0];
      days[s][(m + 2) % 12] = set;
    }
  }
  return days;
}

const SpiritDays& spirit_days() {
  static const SpiritDays kDays = compile();
  return kDays;
}

}  // namespace

std::vector<Spirit> spirits_of_day(int month_branch, Pillar day) {
  std::vector<Spirit> out;
  for (int s = 0; s < kSpiritCount; ++s) {
    if (spirit_days()[s][month_branch] & (1ull << day.index)) out.push_back(static_cast<Spirit>(s));
  }
  return out;
}

const std::vector<Activity>& spirit_favours(Spirit s) { return rules()[s].favours; }
const std::vector<Activity>& spirit_disfavours(Spirit s) { return rules()[s].disfavours; }
bool spirit_holds_against_virtue(Spirit s) { return rules()[s].holds; }

std::string_view spirit_key(Spirit s) { return rules()[s].key; }

std::string_view spirit_name(Spirit s, Lang lang) {
  return lang == Lang::ZhHant ? rules()[s].key : rules()[s].names[static_cast<int>(lang) - 1];
}

}  // namespace tidewell::datagen
