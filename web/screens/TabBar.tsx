import { translate } from "../words/translate";
import type { UiLanguage } from "../words/languages";
import { TABS, type TabId } from "./tabs";

interface TabBarProps {
  readonly language: UiLanguage;
  readonly current: TabId;
  readonly onSelect: (tab: TabId) => void;
}

/** The bottom bar of narrow windows and the left rail of wide ones (the sheet decides). */
export function TabBar({ language, current, onSelect }: TabBarProps) {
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
