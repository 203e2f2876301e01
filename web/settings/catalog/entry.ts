import type { UiLanguage } from "../languages";

type NoTexts = { readonly [L in UiLanguage]?: never };

/** The finished form of every entry: one text in each of the six UI languages. */
export type CatalogEntry = { readonly [L in UiLanguage]: string };

/** An entry of which only the English text is written; the other languages show it. */
export type EnglishOnlyEntry = Omit<NoTexts, "en"> & { readonly en: string };

/** An entry with no text written yet: `translate` shows its key. */
export type UnwrittenEntry = NoTexts;

/**
 * One key's texts as an area module holds them. While the catalog is being
 * written an entry is complete, English only, or empty — never some other mix,
 * so a glance at an area module shows what is left to write. Once every entry
 * is complete this narrows to `CatalogEntry`.
 */
export type SourceEntry = CatalogEntry | EnglishOnlyEntry | UnwrittenEntry;

/** An area module: key within the area (which may hold dots) → entry. */
export type AreaTexts = { readonly [key: string]: SourceEntry };
