/**
 * The start-with-the-system group: a switch that shows the host's state, off
 * and disabled until the host has answered and while a change is under way,
 * and after each toggle the state the host reports (so a refused change
 * springs back).
 */
import { useEffect, useState } from "react";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import type { AutostartControl } from "../desktop/desktopIntegration";
import { autostartControl } from "../desktop/desktopOperations";

type AutostartState = "undetermined" | "on" | "off";

const stateOf = (on: boolean): AutostartState => (on ? "on" : "off");

export function AutostartRow({ language, control = autostartControl }: { language: UiLanguage; control?: AutostartControl }) {
  const [state, setState] = useState<AutostartState>("undetermined");
  const [changing, setChanging] = useState(false);

  useEffect(() => {
    let current = true;
    void control.get().then((on) => current && setState(stateOf(on)));
    return () => {
      current = false;
    };
  }, [control]);

  const toggle = async (on: boolean) => {
    setState(stateOf(on));
    setChanging(true);
    try {
      await control.set(on);
    } catch {
      // The host keeps its real state, which the query below shows.
    }
    setState(stateOf(await control.get()));
    setChanging(false);
  };

  return (
    <div className="group autostart">
      <label className="row">
        <span>{translate(language, "Desktop.autostartRow")}</span>
        <input
          type="checkbox"
          role="switch"
          checked={state === "on"}
          disabled={state === "undetermined" || changing}
          onChange={(event) => void toggle(event.target.checked)}
        />
      </label>
      <p className="footnote">{translate(language, "Desktop.autostartExplain")}</p>
    </div>
  );
}
