/**
 * The almanac's "nothing is favourable today": an item without an activity
 * key whose text says so, one text per script.
 */
import type { AlmanacItem } from "./almanacDay";

/**
 * How each script's packs say "nothing is favourable today". Such an item has
 * no activity key, so it is recognised by its text.
 */
const NOTHING_FAVOURABLE_TEXTS: readonly string[] = [
  "諸事不宜",
  "诸事不宜",
  "Nothing favourable today",
  "本日は万事に不向き",
  "오늘은 모든 일이 마땅하지 않음",
];

// An item that carries a key is an activity, whatever its text says.
export const saysNothingFavourable = (item: AlmanacItem) =>
  item.termKey === null && NOTHING_FAVOURABLE_TEXTS.includes(item.text);

/**
 * A favourable list split into the statement that nothing is favourable (if
 * it holds one) and the activities still favourable despite it, such as
 * cleaning on a month-breaker day. The statement is shown without the
 * "Favourable" badge, which beside it would read as a contradiction.
 */
export function splitNothingFavourable(items: readonly AlmanacItem[]): {
  readonly statement: AlmanacItem | null;
  readonly rest: readonly AlmanacItem[];
} {
  const statement = items.find(saysNothingFavourable) ?? null;
  return { statement, rest: statement ? items.filter((item) => !saysNothingFavourable(item)) : items };
}
