import { useSettings } from "../settings/settingsStore";
import { AccountSection } from "./account/AccountSection";

/** The "More" tab; its groups and sub-pages come with the settings screens themselves. */
export function SettingsScreen() {
  const { language } = useSettings();
  return (
    <section className="page">
      <AccountSection language={language} />
    </section>
  );
}
