import "./style.css";
import { createRoot } from "react-dom/client";
import { App } from "./App";
// Start-up order: the stores load at the top level before the shell mounts
// (the settings store reads its record as its module loads).
import { getSettings, updateSettings } from "./settings/settingsStore";
// Loading this builds the holiday index from the stored or the built-in dataset.
import { startHolidayRefresh } from "./holidays/holidayRefresh";
import { eventStore, reminderStore } from "./schedule/stores";
import { dayImageLayout, foundDayImageLayout, shareDayImage, shareFoundDayImage } from "./screens/share/shareDayImage";
import { restoreAccountToken } from "./account/accountState";
import { dataPackSource, openDataPack } from "./calendar-core/dataPackRuntime";
import { openFirstView } from "./calendar-core/firstViewPack";
import { firstViewYears } from "./screens/calendar/firstViewYears";

// Journeys drive the stores directly; only the journeys' build (mode "e2e") carries this.
if (import.meta.env.MODE === "e2e") {
  window.tidewellTest = {
    getSettings,
    updateSettings,
    reminderStore,
    eventStore,
    share: { shareDayImage, shareFoundDayImage, dayImageLayout, foundDayImageLayout },
  };
}

startHolidayRefresh();
// The calendar's first view is under way before the shell mounts.
openFirstView({ dataPackSource, openDataPack }, getSettings().language, getSettings().region, firstViewYears(getSettings()));
// Inside the desktop host the sign-in token comes back from the secret store.
void restoreAccountToken();

const root = document.getElementById("root");
if (root) createRoot(root).render(<App />);
