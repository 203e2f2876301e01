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
 * A favourable list that says nothing is favourable (perhaps with the few
 * activities still allowed): shown without the "Favourable" badge, which
 * would contradict it.
 */
export const listSaysNothingFavourable = (items: readonly AlmanacItem[]) => items.some(saysNothingFavourable);
