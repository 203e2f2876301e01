/** The astronomical alerts page: which kinds of sky event notify, and how far ahead. */
import { useNotificationPermission } from "../../schedule/notifications/desktopNotifications";
import { ASTRO_ALERT_KINDS, ASTRO_LEAD_DAYS, type AstroLeadDays } from "../../settings/astroAlertSettings";
import type { UiLanguage } from "../../words/languages";
import { updateSettings, useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { BackLink } from "../privacy/BackLink";
import { RadioGroup } from "./controls";

/** Lead days → the last part of their name key. */
export const ASTRO_LEAD_NAMES = {
  0: "sameDay",
  1: "oneDay",
  3: "threeDays",
  7: "sevenDays",
} as const satisfies Readonly<Record<AstroLeadDays, string>>;

export function AstroAlertScreen({ language, onBack }: { language: UiLanguage; onBack: () => void }) {
  const { astroAlerts } = useSettings();
  const { permission, request } = useNotificationPermission();

  const toggle = (kind: (typeof ASTRO_ALERT_KINDS)[number]) => {
    const kinds = astroAlerts.kinds.includes(kind)
      ? astroAlerts.kinds.filter((k) => k !== kind)
      : [...astroAlerts.kinds, kind];
    updateSettings({ astroAlerts: { ...astroAlerts, kinds } });
    // The first kind switched on is when alerts start to need the permission.
    if (astroAlerts.kinds.length === 0 && kinds.length > 0 && permission !== "granted") void request();
  };

  return (
    <section className="page">
      <BackLink language={language} onBack={onBack} />
      <h1 className="screen-title">{translate(language, "AstroAlertStrings.title")}</h1>
      <h2 className="group-title">{translate(language, "AstroAlertStrings.eventsTitle")}</h2>
      <div className="group">
        {ASTRO_ALERT_KINDS.map((kind) => {
          const on = astroAlerts.kinds.includes(kind);
          return (
            <label key={kind} className="row">
              <span>{translate(language, `AstroAlertStrings.kindName.${kind}`)}</span>
              <span className="row-end">
                <span className="footnote" aria-hidden="true">
                  {translate(language, on ? "AstroAlertStrings.on" : "AstroAlertStrings.off")}
                </span>
                <input type="checkbox" role="switch" checked={on} onChange={() => toggle(kind)} />
              </span>
            </label>
          );
        })}
      </div>
      <RadioGroup
        title={translate(language, "AstroAlertStrings.leadTitle")}
        choices={ASTRO_LEAD_DAYS.map((value) => ({
          value,
          label: translate(language, `AstroAlertStrings.leadName.${ASTRO_LEAD_NAMES[value]}`),
        }))}
        current={astroAlerts.lead}
        mark="✓"
        onPick={(lead) => updateSettings({ astroAlerts: { ...astroAlerts, lead } })}
      />
    </section>
  );
}
