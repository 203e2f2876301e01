import type { AreaTexts } from "./entry";

export const CountdownStrings = {
  today: { en: "Today" },
} satisfies AreaTexts;
