import type { AreaTexts } from "./entry";

export const SolarTermAlerts = {
  body: { en: "{name} begins today" },
  title: { en: "Solar term · {name}" },
} satisfies AreaTexts;
