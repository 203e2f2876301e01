import type { AreaTexts } from "./entry";

export const DayUnavailableStrings = {
  retry: { en: "Try again" },
} satisfies AreaTexts;
