import { desktopStrings, stringCatalog, type CatalogKey } from "./catalog";
import type { CatalogEntry } from "./catalog/entry";
import type { UiLanguage } from "./languages";

/** The table `translate` reads; no key is in both parts. */
const TEXTS: Readonly<Record<string, CatalogEntry>> = { ...stringCatalog, ...desktopStrings };

/** Characters next to which wrapped lines join without a space (one UTF-16 unit each). */
export const CJK_CHARACTER_PATTERN =
  /[\u3000-\u303F\u3040-\u30FF\u3400-\u4DBF\u4E00-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]/;

const PLACEHOLDER = /\{(\w+)\}/g;
const LINE_BREAK = /\r\n|\r|\n/;

// Own properties only: a key or language such as "constructor" must not reach Object.prototype.
const own = <T>(record: Readonly<Partial<Record<string, T>>>, name: string): T | undefined =>
  Object.hasOwn(record, name) ? record[name] : undefined;

export type TranslateParams = Readonly<Record<string, unknown>>;

/**
 * The text of a catalog key in a UI language, with each {word} named among the
 * parameters replaced and other brace text kept. A missing key yields the key.
 * A value that is no UI language falls back to English, so one bad value
 * never breaks a screen.
 */
export function translate(language: UiLanguage, key: CatalogKey, params?: TranslateParams): string {
  const entry: Readonly<Partial<Record<string, string>>> | undefined = own(TEXTS, key);
  const text = (entry && (own(entry, language) ?? own(entry, "en"))) ?? key;
  const filled = params
    ? text.replace(PLACEHOLDER, (whole, word: string) =>
        Object.hasOwn(params, word) ? String(params[word]) : whole,
      )
    : text;
  return LINE_BREAK.test(filled) ? joinWrappedLines(filled) : filled;
}

/**
 * Joins a text written over several lines: a run of blank lines becomes one
 * paragraph break, any other break one space, or nothing next to a CJK character.
 */
export function joinWrappedLines(text: string): string {
  let out = "";
  let paragraphPending = false;
  for (const raw of text.split(LINE_BREAK)) {
    const line = raw.trim();
    if (line === "") {
      if (out !== "") paragraphPending = true;
    } else if (out === "") {
      out = line;
    } else if (paragraphPending) {
      out += "\n\n" + line;
      paragraphPending = false;
    } else {
      const joinsTight =
        CJK_CHARACTER_PATTERN.test(out.charAt(out.length - 1)) || CJK_CHARACTER_PATTERN.test(line.charAt(0));
      out += (joinsTight ? "" : " ") + line;
    }
  }
  return out;
}
