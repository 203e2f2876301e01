/**
 * The application shell: one screen at a time under a tab bar, the day the
 * day finder hands to the calendar, and the page attributes the style sheet
 * reads, and the background duties for the page's life. Everything else
 * lives in the stores.
 */
import { useCallback, useState } from "react";
import type { DayKey } from "./calendar-core/dayKey";
import { useSettings } from "./settings/settingsStore";
import { nextFocusRequest, type FocusRequest } from "./screens/focusRequest";
import { useBackgroundDuties } from "./screens/backgroundDuties";
import { usePageAttributes } from "./screens/pageAttributes";
import { TabBar } from "./screens/TabBar";
import { TabScreens } from "./screens/TabScreens";
import { useTabStandby } from "./screens/tabStandby";
import { FIRST_TAB, type TabId } from "./screens/tabs";

export function App() {
  const settings = useSettings();
  const [tab, setTab] = useState<TabId>(FIRST_TAB);
  const [focus, setFocus] = useState<FocusRequest | null>(null);
  const standby = useTabStandby();
  usePageAttributes(settings);

  const openDay = useCallback((date: DayKey) => {
    setFocus((previous) => nextFocusRequest(previous, date));
    setTab("calendar");
  }, []);

  return (
    <div className="app">
      <BackgroundDuties />
      {/* A switch discards the previous screen and all its state. */}
      <TabScreens language={settings.language} current={tab} standby={standby.tab} focus={focus} onOpenDay={openDay} />
      <TabBar
        language={settings.language}
        current={tab}
        onSelect={setTab}
        onPointerMove={standby.onPointerMove}
        onPointerLeave={standby.onPointerLeave}
      />
    </div>
  );
}

/**
 * The duties in a component of their own: a change of their state (a list
 * made ahead, a store they follow) then draws nothing again, where in the
 * shell it would draw every screen again.
 */
function BackgroundDuties() {
  useBackgroundDuties();
  return null;
}
