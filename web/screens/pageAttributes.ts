/**
 * The root element's attributes, from which the style sheet picks language,
 * accent, appearance, theme and text size.
 */
import { useLayoutEffect } from "react";
import { effectiveTheme, type AppSettings } from "../settings/appSettings";
import type { RegionKey } from "../words/valueLists";

/** The accent family of a region: every Chinese-calendar region is "cn", abroad is "intl". */
export type RegionStyleKey = "cn" | "intl";

export function regionStyleKey(region: RegionKey): RegionStyleKey {
  return region === "overseas" ? "intl" : "cn";
}

export const PAGE_ATTRIBUTE_NAMES = ["lang", "data-region", "data-appearance", "data-theme", "data-text-size"] as const;
type PageAttributeName = (typeof PAGE_ATTRIBUTE_NAMES)[number];

/** Each root attribute's value, or null where the attribute is removed. */
export type PageAttributes = { readonly [N in PageAttributeName]: string | null };

/** The settings that the page attributes follow; no other setting touches them. */
export type PageSettings = Pick<AppSettings, "language" | "region" | "appearance" | "theme" | "textSize">;

export function pageAttributes(settings: PageSettings): PageAttributes {
  const theme = effectiveTheme(settings.theme);
  return {
    lang: settings.language,
    "data-region": regionStyleKey(settings.region),
    "data-appearance": settings.appearance === "system" ? null : settings.appearance,
    "data-theme": theme === "system" ? null : theme,
    // As stored: a value the sheet does not know simply gets no zoom.
    "data-text-size": settings.textSize,
  };
}

export function writePageAttributes(root: Element, attributes: PageAttributes): void {
  for (const name of PAGE_ATTRIBUTE_NAMES) {
    const value = attributes[name];
    if (value === null) root.removeAttribute(name);
    else root.setAttribute(name, value);
  }
}

/**
 * Keeps the document's root attributes in step with the settings. A layout
 * effect, so the first paint already has the user's appearance and theme.
 */
export function usePageAttributes({ language, region, appearance, theme, textSize }: PageSettings): void {
  useLayoutEffect(() => {
    writePageAttributes(
      document.documentElement,
      pageAttributes({ language, region, appearance, theme, textSize }),
    );
  }, [language, region, appearance, theme, textSize]);
}
