import type { AreaTexts } from "./entry";

export const InfoStrings = {
  responseTime: { en: "Write to {email}. We reply within 5 working days." },
} satisfies AreaTexts;
