// Prints, as JSON lines, what the almanac library lunar-javascript (a
// devDependency, used by tests only) says of every day of the years given:
// node almanac_reference.mjs FIRST LAST
// Each line: {date, year, month, day (stem-branch pairs; the day of 立春 and
// of each sectional term already in the new year and month), officer, mansion, clash, sha, hours (12 flags from
// the 子 hour), yi, ji (activities under the generator's canonical keys;
// terms with no counterpart there are left out), nothing (the library says
// 诸事不宜, in either list, or 馀事勿取: only the few listed things and
// nothing else)}. Its public API only, so it is an independent check.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { Solar } = require('lunar-javascript');

// The library's activity terms (Simplified, modern almanac wording) under the
// generator's canonical keys (Traditional, the day-selection manuals' terms).
const KEYS = {
  嫁娶: ['嫁娶'], 纳采: ['納采'], 订盟: ['結婚姻'], 动土: ['營建'], 起基: ['營建'], 修造: ['修造'],
  上梁: ['豎柱上樑'], 竖柱: ['豎柱上樑'], 移徙: ['搬移'], 入宅: ['入宅'], 安床: ['安床'], 入学: ['入學'],
  出行: ['出行'], 开市: ['開市', '開張'], 交易: ['立券交易'], 立券: ['立券'], 祭祀: ['祭祀'], 祈福: ['祈福'],
  安葬: ['安葬'], 破土: ['破土'], 求嗣: ['求嗣'], 冠笄: ['冠帶'], 会亲友: ['會親友'], 进人口: ['進人口'],
  赴任: ['上官赴任'], 解除: ['解除'], 沐浴: ['沐浴'], 理发: ['剃頭'], 剃头: ['剃頭'], 整手足甲: ['整手足甲'],
  求医: ['求醫'], 治病: ['求醫'], 针灸: ['針刺'], 裁衣: ['裁衣'], 筑堤: ['築堤防'], 造仓: ['修倉庫'],
  经络: ['經絡'], 酝酿: ['醞釀'], 纳财: ['納財'], 开仓: ['開倉'], 出货财: ['開倉'], 掘井: ['穿井'],
  开渠: ['穿井'], 安碓磑: ['安碓磑'], 补垣: ['補垣塞穴'], 塞穴: ['補垣塞穴'], 扫舍: ['掃舍'],
  修饰垣墙: ['修飾垣牆'], 平治道涂: ['平治道塗'], 破屋: ['破屋壞垣'], 坏垣: ['破屋壞垣'], 伐木: ['伐木'],
  捕捉: ['捕捉'], 畋猎: ['畋獵'], 取渔: ['取魚'], 乘船: ['乘船渡水'], 栽种: ['栽種'], 牧养: ['牧養'],
  纳畜: ['納畜'], 启钻: ['啟攢'], 词讼: ['詞訟'],
};
const keysOf = (terms) => [...new Set(terms.flatMap((t) => KEYS[t] ?? []))];

const [first, last] = process.argv.slice(2).map(Number);
const lines = [];
for (let day = Solar.fromYmd(first, 1, 1); day.getYear() <= last; day = day.next(1)) {
  const l = day.getLunar();
  const yi = l.getDayYi();
  const ji = l.getDayJi();
  const statements = [...yi, ...ji];
  lines.push(JSON.stringify({
    date: day.toYmd(),
    year: l.getYearInGanZhiByLiChun(),
    month: l.getMonthInGanZhi(),
    day: l.getDayInGanZhi(),
    officer: l.getZhiXing(),
    mansion: l.getXiu(),
    clash: l.getDayChongGan() + l.getDayChong(),
    sha: l.getDaySha(),
    hours: l.getTimes().slice(0, 12).map((t) => (t.getTianShenLuck() === '吉' ? 1 : 0)),
    yi: keysOf(yi),
    ji: keysOf(ji),
    nothing: statements.includes('诸事不宜') || statements.includes('馀事勿取'),
  }));
}
process.stdout.write(lines.join('\n') + '\n');
