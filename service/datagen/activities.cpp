#include "service/datagen/activities.hpp"

namespace tidewell::datagen {
namespace {

constexpr int kEditorial = 1;  // our rendering of the term
constexpr int kUncertain = 2;  // a rendering without an established equivalent

struct ActivityTexts {
  const char* key;                    // canonical Traditional Chinese term
  std::array<const char*, 5> text;    // in the order of Lang
  int flags;                          // for the en, ja and ko texts
};

// Terms of the day-selection manuals. A compound term of the manuals is kept
// whole where the almanacs print it whole (立券交易), and split where the
// almanacs print its parts apart (開渠穿井 → 穿井).
constexpr ActivityTexts kActivities[kActivityCount] = {
    {"嫁娶", {"嫁娶", "嫁娶", "Wedding", "結婚", "혼인"}, kEditorial},
    {"納采", {"納采", "纳采", "Betrothal gifts", "結納", "납채"}, kEditorial},
    {"結婚姻", {"結婚姻", "结婚姻", "Engagement", "婚約", "약혼"}, kEditorial},
    {"營建", {"營建", "营建", "Breaking ground for building", "起工", "영건"}, kEditorial},
    {"修造", {"修造", "修造", "Building and repairs", "修造", "수조"}, 0},
    {"豎柱上樑", {"豎柱上樑", "竖柱上梁", "Raising the roof beam", "立柱上棟", "상량"}, kEditorial},
    {"搬移", {"搬移", "搬移", "Moving house", "移転", "이사"}, kEditorial},
    {"入宅", {"入宅", "入宅", "Moving into a new home", "入宅", "입택"}, 0},
    {"安床", {"安床", "安床", "Setting up a bed", "安床", "안상"}, 0},
    {"入學", {"入學", "入学", "Starting school", "入学", "입학"}, 0},
    {"出行", {"出行", "出行", "Travel", "旅行", "출행"}, kEditorial},
    {"開市", {"開市", "开市", "Opening a business", "開店", "개시"}, kEditorial},
    {"開張", {"開張", "开张", "Grand opening", "開業", "개장"}, kEditorial},
    {"立券交易", {"立券交易", "立券交易", "Signing contracts and trading", "契約・取引", "계약 거래"}, kEditorial},
    {"立券", {"立券", "立券", "Signing a contract", "契約", "계약"}, kEditorial},
    {"祭祀", {"祭祀", "祭祀", "Offerings", "祭祀", "제사"}, 0},
    {"祈福", {"祈福", "祈福", "Prayers for blessing", "祈願", "기복"}, kEditorial},
    {"安葬", {"安葬", "安葬", "Burial", "埋葬", "안장"}, 0},
    {"破土", {"破土", "破土", "Breaking ground", "破土", "파토"}, 0},
    {"求嗣", {"求嗣", "求嗣", "Praying for children", "子授け祈願", "구사"}, kEditorial},
    {"冠帶", {"冠帶", "冠带", "Coming-of-age rites", "元服", "관례"}, kEditorial},
    {"會親友", {"會親友", "会亲友", "Meeting friends and family", "親友に会う", "친지 방문"}, kEditorial},
    {"進人口", {"進人口", "进人口", "Taking in household members", "家人を迎える", "식구 들이기"},
     kEditorial | kUncertain},
    {"上官赴任", {"上官赴任", "上官赴任", "Taking up office", "着任", "부임"}, kEditorial},
    {"解除", {"解除", "解除", "Cleansing rites", "祓い", "해제"}, kEditorial | kUncertain},
    {"沐浴", {"沐浴", "沐浴", "Bathing", "沐浴", "목욕"}, 0},
    {"剃頭", {"剃頭", "剃头", "Haircut", "散髪", "이발"}, kEditorial},
    {"整手足甲", {"整手足甲", "整手足甲", "Trimming nails", "爪切り", "손발톱 깎기"}, kEditorial},
    {"求醫", {"求醫", "求医", "Seeing a doctor", "通院", "구의"}, kEditorial},
    {"針刺", {"針刺", "针刺", "Acupuncture", "鍼治療", "침술"}, kEditorial},
    {"裁衣", {"裁衣", "裁衣", "Cutting cloth for clothes", "裁衣", "재의"}, kEditorial},
    {"築堤防", {"築堤防", "筑堤防", "Building dykes", "築堤", "제방 쌓기"}, kEditorial},
    {"修倉庫", {"修倉庫", "修仓库", "Repairing storehouses", "倉庫の修理", "창고 수리"}, kEditorial},
    {"經絡", {"經絡", "经络", "Spinning and weaving", "機織り", "길쌈"}, kEditorial | kUncertain},
    {"醞釀", {"醞釀", "酝酿", "Brewing", "醸造", "양조"}, kEditorial},
    {"納財", {"納財", "纳财", "Receiving money", "納財", "납재"}, 0},
    {"開倉", {"開倉", "开仓", "Opening the storehouse", "蔵開き", "창고 열기"}, kEditorial},
    {"穿井", {"穿井", "穿井", "Digging a well", "井戸掘り", "우물 파기"}, kEditorial},
    {"安碓磑", {"安碓磑", "安碓硙", "Setting up a mill", "臼の据え付け", "방아 설치"}, kEditorial | kUncertain},
    {"補垣塞穴", {"補垣塞穴", "补垣塞穴", "Mending walls and holes", "壁や穴の補修", "담장·구멍 메우기"},
     kEditorial},
    {"掃舍", {"掃舍", "扫舍", "Cleaning the house", "大掃除", "청소"}, kEditorial},
    {"修飾垣牆", {"修飾垣牆", "修饰垣墙", "Decorating walls", "塀の修繕", "담장 단장"}, kEditorial},
    {"平治道塗", {"平治道塗", "平治道涂", "Repairing roads", "道普請", "길 닦기"}, kEditorial},
    {"破屋壞垣", {"破屋壞垣", "破屋坏垣", "Demolition", "取り壊し", "철거"}, kEditorial},
    {"伐木", {"伐木", "伐木", "Felling trees", "伐木", "벌목"}, 0},
    {"捕捉", {"捕捉", "捕捉", "Trapping", "捕獲", "포획"}, kEditorial},
    {"畋獵", {"畋獵", "畋猎", "Hunting", "狩猟", "사냥"}, kEditorial},
    {"取魚", {"取魚", "取鱼", "Fishing", "漁", "고기잡이"}, kEditorial},
    {"乘船渡水", {"乘船渡水", "乘船渡水", "Crossing water by boat", "船旅", "배로 물 건너기"}, kEditorial},
    {"栽種", {"栽種", "栽种", "Planting", "植え付け", "재종"}, kEditorial},
    {"牧養", {"牧養", "牧养", "Raising animals", "牧畜", "목양"}, kEditorial},
    {"納畜", {"納畜", "纳畜", "Buying livestock", "家畜の購入", "가축 들이기"}, kEditorial},
    {"啟攢", {"啟攢", "启攒", "Exhumation and reburial", "改葬", "이장"}, kEditorial},
    {"詞訟", {"詞訟", "词讼", "Lawsuits", "訴訟", "소송"}, kEditorial},
};

}  // namespace

std::string_view lang_code(Lang lang) {
  static constexpr std::array<const char*, 5> kCodes = {"zh-Hant", "zh-Hans", "en", "ja", "ko"};
  return kCodes[static_cast<int>(lang)];
}

const std::vector<Activity>& household_affairs() {
  static const std::vector<Activity> kAffairs = {
      kMarriage, kBetrothal, kEngagement, kTakingIn, kConstruction, kRepairs, kRoofBeam, kMoving, kMovingIn,
      kBed, kSchool, kTravel, kTakingOffice, kOpening, kTrade, kReceivingMoney, kOpeningStores, kBurial,
      kGroundBreaking, kExhumation};
  return kAffairs;
}

std::string_view activity_key(Activity a) { return kActivities[a].key; }

std::string_view activity_text(Activity a, Lang lang) { return kActivities[a].text[static_cast<int>(lang)]; }

int activity_flags(Activity a, Lang lang) {
  return lang == Lang::En || lang == Lang::Ja || lang == Lang::Ko ? kActivities[a].flags : 0;
}

}  // namespace tidewell::datagen
