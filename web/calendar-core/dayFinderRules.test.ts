import type { AlmanacItem } from "./almanacDay";
import type { FinderActivity } from "./dayFinderActivities";
import { dayFitsActivities, filterFinderDays, finderRecord, type FinderRecord } from "./dayFinderRules";
import { almanacDay, almanacItem } from "./testSupport/almanacDayFixture";

/** An activity as packs write it: its text, here the key itself, and its key. */
const act = (key: string) => almanacItem(key, key);
const note = (text: string) => almanacItem(text);

describe("a day for the chosen activities", () => {
  it.each<[string, FinderActivity[], AlmanacItem[], AlmanacItem[], boolean]>([
    ["favourable", ["wedding"], [act("嫁娶")], [], true],
    ["nothing chosen", [], [act("嫁娶")], [], false],
    ["favourable and unfavourable at once", ["wedding"], [act("嫁娶")], [act("嫁娶")], false],
    ["only a text, no key", ["wedding"], [note("嫁娶")], [], false],
    ["moving, moving in unfavourable", ["moving"], [act("搬移")], [act("入宅")], false],
    ["moving, without its blocking term", ["moving"], [act("搬移"), act("入宅")], [act("嫁娶")], true],
    ["moving, a blocking term alone is not favourable", ["moving"], [act("入宅")], [], false],
    ["building, groundbreaking unfavourable", ["building"], [act("修造")], [act("營建")], false],
    ["opening, 開張 unfavourable", ["opening"], [act("開市")], [act("開張")], false],
    ["contract, 立券 unfavourable", ["contract"], [act("立券交易")], [act("立券")], false],
    ["burial, 破土 unfavourable", ["burial"], [act("安葬")], [act("破土")], false],
    ["engagement by 納采", ["engagement"], [act("納采")], [], true],
    ["engagement by 結婚姻", ["engagement"], [act("結婚姻")], [], true],
    ["engagement, the other key unfavourable", ["engagement"], [act("納采")], [act("結婚姻")], false],
    ["worship by 祈福", ["worship"], [act("祈福")], [], true],
    ["two chosen, one favourable", ["wedding", "travel"], [act("嫁娶")], [], false],
    ["two chosen, both favourable", ["wedding", "travel"], [act("出行"), act("嫁娶")], [], true],
    ["nothing favourable among the favourable items", ["wedding"], [act("嫁娶"), note("諸事不宜")], [], false],
    ["nothing favourable among the unfavourable items, in English", ["wedding"], [act("嫁娶")], [note("Nothing favourable today")], false],
    ["nothing favourable in Korean", ["wedding"], [act("嫁娶")], [note("오늘은 모든 일이 마땅하지 않음")], false],
    ["the same text carrying a key is an activity", ["wedding"], [act("嫁娶"), almanacItem("诸事不宜", "諸事不宜")], [], true],
  ])("%s", (_, activities, yi, ji, fits) => {
    const record = finderRecord("2025-05-01", almanacDay({ yi, ji }));
    expect(dayFitsActivities(record, activities)).toBe(fits);
    expect(dayFitsActivities(record, new Set(activities))).toBe(fits);
  });

  it("reduces the day to its keys, its tier and the nothing-favourable mark", () => {
    const day = almanacDay({ yi: [act("嫁娶"), note("a remark")], ji: [act("安葬"), note("本日は万事に不向き")], tier: "good" });
    expect(finderRecord("2025-05-01", day)).toEqual({
      date: "2025-05-01",
      yi: new Set(["嫁娶"]),
      ji: new Set(["安葬"]),
      nothingFavourable: true,
      tier: "good",
    });
  });
});

describe("filterFinderDays", () => {
  const day = (date: string, tier: string, yi: AlmanacItem[]) => ({
    ...finderRecord(date as FinderRecord["date"], almanacDay({ yi, tier })),
    label: `shown ${date}`,
  });
  const days = [
    day("2025-05-01", "plain", [act("出行")]),
    day("2025-05-02", "good", [act("出行")]),
    day("2025-05-03", "best", [act("安床")]),
    day("2025-05-04", "fair", [act("出行")]),
  ];

  it.each([
    ["all tiers", false, ["2025-05-01", "2025-05-02", "2025-05-04"]],
    ["better only: every tier but plain", true, ["2025-05-02", "2025-05-04"]],
  ])("keeps the fitting days in order, %s", (_, betterOnly, dates) => {
    const found = filterFinderDays(days, ["travel"], betterOnly);
    expect(found.map((record) => record.date)).toEqual(dates);
    expect(found[0]?.label).toBe(`shown ${dates[0]}`);
  });
});
