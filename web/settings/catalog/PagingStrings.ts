import type { AreaTexts } from "./entry";

export const PagingStrings = {
  nextMonth: {},
  nextYear: {},
  previousMonth: {},
  previousYear: {},
} satisfies AreaTexts;
