import type { AreaTexts } from "./entry";

export const JumpStrings = {
  title: { en: "Jump to" },
} satisfies AreaTexts;
