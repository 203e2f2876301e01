import type { UiLanguage } from "../languages";

/**
 * One key's texts: one in each of the six UI languages. There is no partial
 * form, so an area module that leaves a language out does not compile.
 */
export type CatalogEntry = { readonly [L in UiLanguage]: string };

/** An area module: key within the area (which may hold dots) → its texts. */
export type AreaTexts = { readonly [key: string]: CatalogEntry };
