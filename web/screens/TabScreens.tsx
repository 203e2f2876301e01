/**
 * The shell's main area: the current tab's screen and, out of sight, the
 * screen of the tab the pointer rests on (see tabStandby), each in a slot of
 * its own (see standbySlots), so that clicking that tab only swaps which
 * screen is in sight. Both slots are main areas laid out at full size in the
 * same place, so the standby's list is drawn and measured for the view it
 * will be shown in.
 */
import { memo } from "react";
import type { DayKey } from "../calendar-core/dayKey";
import type { UiLanguage } from "../words/languages";
import { CalendarScreen } from "./CalendarScreen";
import { DayFinderScreen } from "./DayFinderScreen";
import type { FocusRequest } from "./focusRequest";
import { ScheduleScreen } from "./ScheduleScreen";
import { SettingsScreen } from "./settings/SettingsScreen";
import { useStandbySlots } from "./standbySlots";
import { TabErrorBoundary } from "./TabErrorBoundary";
import type { TabId } from "./tabs";

export interface TabScreensProps {
  readonly language: UiLanguage;
  readonly current: TabId;
  /** The tab whose screen stands by, or null for none. */
  readonly standby: TabId | null;
  readonly focus: FocusRequest | null;
  readonly onOpenDay: (date: DayKey) => void;
}

export function TabScreens({ language, current, standby, focus, onOpenDay }: TabScreensProps) {
  const slots = useStandbySlots(current, standby, sameTab);
  return slots.held.map((tab, slot) => {
    if (tab === null) return null;
    const shown = slot === slots.shown;
    return (
      // Keyed by slot and tab: a switch drawn in place discards the previous screen with all its state, its
      // scroll position included; a swap keeps both elements where they are and changes only their attributes.
      <main
        key={`${slot}:${tab}`}
        ref={inertAsItGoes}
        className={shown ? "content" : "content tab-standby"}
        aria-hidden={shown ? undefined : true}
        // The screen a swap leaves behind becomes inert only as it goes: inert changes the style of every
        // element under it, work the frame that shows the new screen would otherwise wait for.
        inert={!shown && !slots.leaving}
      >
        <TabErrorBoundary language={language}>
          <TabScreen tab={tab} focus={focus} onOpenDay={onOpenDay} />
        </TabErrorBoundary>
      </main>
    );
  });
}

const sameTab = (a: TabId, b: TabId) => a === b;

/**
 * A screen is taken away inert, set in the task that removes it, where it
 * costs no restyle: then what goes is hidden, unheard and inert, as a drawing
 * ahead out of sight is, and no change anyone sees.
 */
const inertAsItGoes = (main: HTMLElement | null) => () => {
  main?.setAttribute("inert", "");
};

interface TabScreenProps {
  readonly tab: TabId;
  readonly focus: FocusRequest | null;
  readonly onOpenDay: (date: DayKey) => void;
}

/** A tab's screen, not drawn again when only its slot changes (a swap). */
const TabScreen = memo(function TabScreen({ tab, focus, onOpenDay }: TabScreenProps) {
  switch (tab) {
    case "calendar":
      return <CalendarScreen focus={focus} />;
    case "pick":
      return <DayFinderScreen onOpenDay={onOpenDay} />;
    case "schedule":
      return <ScheduleScreen />;
    case "more":
      return <SettingsScreen />;
  }
});
