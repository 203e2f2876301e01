/** The service's base URL, fixed at build time (see vite.config.ts). */
declare const __SERVICE_URL__: string;

interface Window {
  /** Store access for the browser journeys; present only in the journeys' build. */
  tidewellTest?: {
    getSettings: typeof import("./settings/settingsStore").getSettings;
    updateSettings: typeof import("./settings/settingsStore").updateSettings;
    reminderStore: typeof import("./schedule/stores").reminderStore;
    eventStore: typeof import("./schedule/stores").eventStore;
    /** The share images (the day finder's is not on a screen yet) and their layouts as this page measures them. */
    share: {
      shareDayImage: typeof import("./screens/share/shareDayImage").shareDayImage;
      shareFoundDayImage: typeof import("./screens/share/shareDayImage").shareFoundDayImage;
      dayImageLayout: typeof import("./screens/share/shareDayImage").dayImageLayout;
      foundDayImageLayout: typeof import("./screens/share/shareDayImage").foundDayImageLayout;
    };
  };
}
