import type { ReactNode } from "react";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { Sheet } from "../sheet/Sheet";

interface SimpleSheetProps {
  readonly title: string;
  readonly onClose: () => void;
  readonly children: ReactNode;
}

/** A sheet of the sky card: its content and one dismiss button. */
export function SimpleSheet({ title, onClose, children }: SimpleSheetProps) {
  const { language } = useSettings();
  return (
    <Sheet title={title} onClose={onClose}>
      {children}
      <div className="sheet-actions">
        <span className="grow" />
        <button type="button" className="pill-btn" onClick={onClose}>
          {translate(language, "ScheduleStrings.dismiss")}
        </button>
      </div>
    </Sheet>
  );
}
