import { fakeMeasure } from "./fakeMeasure";
import { wrapTextLines } from "./wrapTextLines";

// Every code point is 10 wide.
const wrap = (text: string, width: number) => wrapTextLines(fakeMeasure(), text, width);

describe("wrapTextLines", () => {
  it.each<[string, string, number, string[]]>([
    ["empty text", "", 100, []],
    ["only white space", "   ", 100, []],
    ["words fill greedily", "aa bb cc dd", 50, ["aa bb", "cc dd"]],
    ["trailing space does not count against the width", "aaaa bb", 40, ["aaaa", "bb"]],
    ["runs of spaces vanish at a break, stay inside a line", "aa   bb cc", 70, ["aa   bb", "cc"]],
    ["leading white space of the text is dropped", "  aa bb", 50, ["aa bb"]],
    ["single CJK characters break anywhere", "甲乙丙丁戊", 30, ["甲乙丙", "丁戊"]],
    ["CJK and Latin mixed", "清明 Qingming", 60, ["清明", "Qingming"]],
    ["a word wider than the width stands alone, unbroken", "a verylongword b", 50, ["a", "verylongword", "b"]],
    ["ideographic spaces are the only breaks", "祭祀\u3000祈福\u3000求嗣\u3000開市", 60, ["祭祀\u3000祈福", "求嗣\u3000開市"]],
    ["a long activity is kept whole", "祭祀\u3000沐浴整手足甲", 60, ["祭祀", "沐浴整手足甲"]],
    ["no line begins or ends with an ideographic space", "\u3000甲\u3000\u3000乙\u3000", 20, ["甲", "乙"]],
  ])("%s", (_, text, width, lines) => {
    expect(wrap(text, width)).toEqual(lines);
  });
});
