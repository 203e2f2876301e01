/** The "More" tab; its groups and sub-pages come with the settings screens themselves. */
export function SettingsScreen() {
  return <section className="page" />;
}
