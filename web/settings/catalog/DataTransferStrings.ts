import type { AreaTexts } from "./entry";

export const DataTransferStrings = {
  "disposition.created": { en: "Added" },
  "disposition.skippedOlder": { en: "Kept the version here" },
  "disposition.updated": { en: "Updated" },
  "error.empty": { en: "There is nothing in this file to import." },
  "error.newerFormat": { en: "This file comes from a newer version of the app. Update first, then import." },
  "error.notReadable": { en: "This file cannot be read — it may not be one this app exported." },
  "error.tooLarge": { en: "That file is larger than the import limit." },
  "error.tooManyEntries": { en: "That file has more entries than can be imported at once." },
  events: { en: "Your events" },
  "exclusion.preferences": { en: "Your preferences — easy to set again, not worth carrying" },
  exportIntro: { en: "Exports a JSON file with the events and reminders you created in Tidewell.\nAfter switching devices or reinstalling, read them back with Import." },
  exportNow: { en: "Export" },
  importIntro: {},
  importNow: { en: "Import" },
  itemCount: { en: "{n} items" },
  mergeNote: {},
  pickFile: { en: "Choose a file" },
  preview: { en: "What will happen" },
  reminders: { en: "Reminders" },
  willNotInclude: { en: "Not included" },
} satisfies AreaTexts;
