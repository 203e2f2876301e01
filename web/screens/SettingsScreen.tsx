import { AutostartRow } from "../desktop/AutostartRow";
import { isDesktopHost } from "../desktop/isDesktopHost";
import { useSettings } from "../settings/settingsStore";

/** The "More" tab; its groups and sub-pages come with the settings screens themselves. */
export function SettingsScreen() {
  const { language } = useSettings();
  return <section className="page">{isDesktopHost && <AutostartRow language={language} />}</section>;
}
