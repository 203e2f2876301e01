import type { AreaTexts } from "./entry";

export const SearchStrings = {
  "groupName.dateJump": { en: "Jump to date" },
  "groupName.event": { en: "Events" },
  "groupName.festival": { en: "Festivals" },
  "groupName.reminder": { en: "Reminders" },
  "groupName.solarTerm": { en: "Solar terms" },
  noResults: { en: "No matches" },
  outOfRange: { en: "Supported range is {a}–{b}." },
  placeholder: { en: "Events, festivals, solar terms, dates" },
  title: { en: "Search" },
} satisfies AreaTexts;
