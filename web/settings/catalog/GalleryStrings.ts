import type { AreaTexts } from "./entry";

export const GalleryStrings = {
  "iconName.almanac": { en: "Traditional Almanac" },
  "iconName.default": { en: "Default" },
  "iconName.inkwash": { en: "Ink & Paper" },
  "iconName.nightflight": { en: "Night Flight" },
  inUse: { en: "In use" },
  "themeName.almanac": { en: "Traditional Almanac" },
  "themeName.inkwash": { en: "Ink & Paper" },
  "themeName.nightflight": { en: "Night Flight" },
  "themeName.system": { en: "System" },
  "title.appIcons": { en: "App icon" },
} satisfies AreaTexts;
