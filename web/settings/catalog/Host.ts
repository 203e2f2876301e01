import type { AreaTexts } from "./entry";

export const Host = {
  Calendar: { en: "Calendar" },
  Events: { en: "Events" },
  Month: { en: "Month" },
  More: { en: "More" },
  Today: { en: "Today" },
  Week: { en: "Week" },
  Year: { en: "Year" },
} satisfies AreaTexts;
