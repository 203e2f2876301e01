import type { AreaTexts } from "./entry";

export const OnboardingStrings = {
  back: { en: "Back" },
} satisfies AreaTexts;
