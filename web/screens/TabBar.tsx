import type { PointerEvent } from "react";
import { translate } from "../words/translate";
import type { UiLanguage } from "../words/languages";
import { TABS, type TabId } from "./tabs";

interface TabBarProps {
  readonly language: UiLanguage;
  readonly current: TabId;
  readonly onSelect: (tab: TabId) => void;
  /** The pointer moving on a tab's button, and leaving one (see tabStandby). */
  readonly onPointerMove: (tab: TabId, event: PointerEvent) => void;
  readonly onPointerLeave: () => void;
}

/** The bottom bar of narrow windows and the left rail of wide ones (the sheet decides). */
export function TabBar({ language, current, onSelect, onPointerMove, onPointerLeave }: TabBarProps) {
  return (
    <nav className="tabbar" aria-label="tabs">
      {TABS.map((tab) => {
        const on = tab.id === current;
        return (
          <button
            key={tab.id}
            type="button"
            className={on ? "tab on" : "tab"}
            aria-current={on ? "page" : undefined}
            onClick={() => onSelect(tab.id)}
            onPointerMove={(event) => onPointerMove(tab.id, event)}
            onPointerLeave={onPointerLeave}
          >
            <span className="tab-icon" aria-hidden="true">
              {tab.symbol}
            </span>
            <span className="tab-label">{translate(language, tab.label)}</span>
          </button>
        );
      })}
    </nav>
  );
}
