/**
 * The "More" tab: every setting as a control that writes it at once, with the
 * astronomical alerts and privacy as sub-pages. A tab switch opens it afresh
 * on the main page.
 */
import { useEffect, useRef, useState } from "react";
import { WEEK_NUMBERINGS } from "../../calendar-core/displayPrefs";
import { AutostartRow } from "./AutostartRow";
import { SUPPORT_ADDRESS } from "../links/hostLinks";
import { isDesktopHost } from "../../desktop/isDesktopHost";
import { holidayRegionFor, regionName } from "../../holidays/holidayRegionNames";
import { useNotificationPermission } from "../../schedule/notifications/desktopNotifications";
import { formatMinutes } from "../../schedule/timeLabels";
import type { AppSettings } from "../../settings/appSettings";
import { supportedLanguages, type UiLanguage } from "../../words/languages";
import { updateSettings, useSettings, useSettingsWriteFailed } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import {
  APPEARANCES,
  FIRST_WEEKDAYS,
  LEAD_DAY_OPTIONS,
  OVERSEAS_COUNTRIES,
  regionKeys,
  TEXT_SIZES,
} from "../../words/valueLists";
import { composeFeedbackMail } from "../links/feedbackMail";
import { PrivacyScreen } from "../privacy/PrivacyScreen";
import { getViewedDay } from "../viewedDay";
import { AccountSection } from "./AccountSection";
import { AstroAlertScreen } from "./AstroAlertScreen";
import { SelectRow, SwitchRow } from "./controls";
import { ExtraRegionPills } from "./ExtraRegionPills";
import { languageNameKey } from "./languageNameKey";
import { AppIconPicker, ThemePicker } from "./pickers";

type SettingsPage = "main" | "astro" | "privacy";

export function SettingsScreen() {
  const { language } = useSettings();
  const [page, setPage] = useState<SettingsPage>("main");
  // The row that opened a sub-page gets the focus back when it closes.
  const [returnTo, setReturnTo] = useState<SettingsPage | null>(null);
  const back = () => {
    setReturnTo(page);
    setPage("main");
  };
  if (page === "astro") return <AstroAlertScreen language={language} onBack={back} />;
  if (page === "privacy") return <PrivacyScreen language={language} onBack={back} />;
  return <MainPage language={language} open={setPage} returnTo={returnTo} />;
}

/** Hours and minutes of a time input's value, or null for an emptied one. */
export function parseTimeInput(value: string): number | null {
  const [hours, minutes] = value.split(":");
  if (!hours || !minutes || !/^\d+$/.test(hours) || !/^\d+$/.test(minutes)) return null;
  return Number(hours) * 60 + Number(minutes);
}

function MainPage({
  language,
  open,
  returnTo,
}: {
  language: UiLanguage;
  open: (page: SettingsPage) => void;
  returnTo: SettingsPage | null;
}) {
  const settings = useSettings();
  const writeFailed = useSettingsWriteFailed();
  const { permission } = useNotificationPermission();
  const t = (key: Parameters<typeof translate>[1], params?: Parameters<typeof translate>[2]) =>
    translate(language, key, params);
  const astroRow = useRef<HTMLButtonElement>(null);
  const privacyRow = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (returnTo === "astro") astroRow.current?.focus();
    if (returnTo === "privacy") privacyRow.current?.focus();
  }, [returnTo]);

  const prefs = (patch: Partial<AppSettings["prefs"]>) => updateSettings({ prefs: { ...settings.prefs, ...patch } });
  const primary = holidayRegionFor(settings.region, settings.overseasCountry);
  const followSystem = t("SettingsStrings.followSystem");

  return (
    <section className="page settings">
      <h1 className="screen-title">{t("SettingsStrings.title")}</h1>
      {writeFailed && (
        <p className="error" role="status">
          {t("SettingsStrings.saveFailed")}
        </p>
      )}

      <h2 className="group-title">{t("SettingsStrings.general")}</h2>
      <div className="group">
        <SelectRow
          label={t("SettingsStrings.languageRow")}
          value={settings.language}
          choices={supportedLanguages.map((value) => ({
            value,
            label: t(`SettingsStrings.languageName.${languageNameKey(value)}`),
          }))}
          onChoose={(value) => updateSettings({ language: value, followSystemLanguage: false })}
        />
        <p className="footnote">{t("SettingsStrings.languageExplain")}</p>
        <SelectRow
          label={t("SettingsStrings.regionRow")}
          value={settings.region}
          choices={regionKeys.map((value) => ({ value, label: t(`SettingsStrings.regionName.${value}`) }))}
          onChoose={(value) => updateSettings({ region: value })}
        />
        {settings.region === "overseas" && (
          <SelectRow
            label={regionName(language, settings.overseasCountry)}
            value={settings.overseasCountry}
            choices={OVERSEAS_COUNTRIES.map((value) => ({ value, label: regionName(language, value) }))}
            onChoose={(value) => updateSettings({ overseasCountry: value })}
          />
        )}
        <SelectRow
          label={t("SettingsStrings.appearanceMode")}
          value={settings.appearance}
          choices={APPEARANCES.map((value) => ({
            value,
            label: value === "system" ? followSystem : t(`SettingsStrings.appearanceModeName.${value}`),
          }))}
          onChoose={(value) => updateSettings({ appearance: value })}
        />
        <SelectRow
          label={t("SettingsStrings.textSize")}
          value={settings.textSize}
          choices={TEXT_SIZES.map((value) => ({ value, label: t(`SettingsStrings.textSizeName.${value}`) }))}
          onChoose={(value) => updateSettings({ textSize: value })}
        />
      </div>

      <ThemePicker language={language} />
      <AppIconPicker language={language} />

      <h2 className="group-title">{t("SettingsStrings.calendarSettings")}</h2>
      <div className="group">
        <SelectRow
          label={t("SettingsStrings.firstWeekday")}
          value={settings.firstWeekday}
          choices={FIRST_WEEKDAYS.map((value) => ({
            value,
            label: value === "system" ? followSystem : t(`SettingsStrings.firstWeekdayName.${value}`),
          }))}
          onChoose={(value) => updateSettings({ firstWeekday: value })}
        />
        <SelectRow
          label={t("SettingsStrings.weekNumbering")}
          value={settings.prefs.weekNumbering}
          choices={WEEK_NUMBERINGS.map((value) => ({
            value,
            label: value === "iso8601" ? "ISO-8601" : t(`SettingsStrings.weekNumberingName.${value}`),
          }))}
          onChoose={(value) => prefs({ weekNumbering: value })}
        />
        <SwitchRow
          label={t("SettingsStrings.showSolarTermMoment")}
          on={settings.prefs.showSolarTermMoment}
          set={(on) => prefs({ showSolarTermMoment: on })}
        />
        <SwitchRow
          label={t("SettingsStrings.showMonthCommand")}
          on={settings.prefs.showMonthCommand}
          set={(on) => prefs({ showMonthCommand: on })}
        />
        <h3 className="block-title">{t("SettingsStrings.subslotGroup")}</h3>
        <SwitchRow label={t("SettingsStrings.subLunarDay")} on={settings.prefs.showLunarDay} set={(on) => prefs({ showLunarDay: on })} />
        <SwitchRow
          label={t("SettingsStrings.subSolarTerm")}
          on={settings.prefs.showSolarTermName}
          set={(on) => prefs({ showSolarTermName: on })}
        />
        <SwitchRow
          label={t("SettingsStrings.subFestival")}
          on={settings.prefs.showFestivalAbbr}
          set={(on) => prefs({ showFestivalAbbr: on })}
        />
        <SwitchRow
          label={t("SettingsStrings.showEthnicFestivals")}
          on={settings.showEthnicFestivals}
          set={(on) => updateSettings({ showEthnicFestivals: on })}
        />
        <h3 className="block-title">{t("SettingsStrings.extraHolidaysGroup")}</h3>
        <ExtraRegionPills language={language} stored={settings.extraHolidayRegions} primary={primary} />
        <p className="footnote">{t("SettingsStrings.extraHolidaysNote")}</p>
      </div>

      <h2 className="group-title">{t("SettingsStrings.notifications")}</h2>
      <div className="group">
        <SwitchRow
          label={t("SettingsStrings.solarTermNotifications")}
          on={settings.solarTermAlerts}
          set={(on) => updateSettings({ solarTermAlerts: on })}
        />
        <SwitchRow
          label={t("SettingsStrings.holidayNotifications")}
          on={settings.holidayAlerts}
          set={(on) => updateSettings({ holidayAlerts: on })}
        />
        <button ref={astroRow} type="button" className="row-button" onClick={() => open("astro")}>
          <span>{t("SettingsStrings.astronomyAlerts")}</span>
          <span className="trail">
            {t(settings.astroAlerts.kinds.length > 0 ? "AstroAlertStrings.on" : "AstroAlertStrings.off") + " ›"}
          </span>
        </button>
        {permission !== "granted" && (
          <>
            <div className="row">{t("SettingsStrings.notificationsDeniedTitle")}</div>
            <p className="footnote">{t("SettingsStrings.notificationsDeniedBody")}</p>
          </>
        )}
        <SelectRow
          label={t("SettingsStrings.defaultLeadDays")}
          value={settings.defaultLeadDays}
          choices={LEAD_DAY_OPTIONS.map((d) => ({
            value: d,
            label: d === 0 ? t("ReminderStrings.leadOnTheDay") : t("ReminderStrings.leadDays", { d, s: d === 1 ? "" : "s" }),
          }))}
          onChoose={(value) => updateSettings({ defaultLeadDays: value })}
        />
        <label className="row">
          <span>{t("SettingsStrings.defaultTriggerTime")}</span>
          <input
            type="time"
            value={formatMinutes(settings.defaultTriggerTime)}
            onChange={(event) => {
              const minutes = parseTimeInput(event.target.value);
              if (minutes !== null) updateSettings({ defaultTriggerTime: minutes });
            }}
          />
        </label>
        <p className="footnote">{t("SettingsStrings.defaultsNote")}</p>
      </div>

      <AccountSection language={language} />

      <div className="group">
        <button ref={privacyRow} type="button" className="row-button" onClick={() => open("privacy")}>
          <span>{t("SettingsStrings.privacy")}</span>
          <span className="trail" aria-hidden="true">
            ›
          </span>
        </button>
        <button
          type="button"
          className="row-button"
          onClick={() => void composeFeedbackMail(language, settings.region, getViewedDay()).catch(() => {})}
        >
          <span>{t("SettingsStrings.reportError")}</span>
          <span className="trail" aria-hidden="true">
            ↗
          </span>
        </button>
        <p className="footnote">{t("InfoStrings.responseTime", { email: SUPPORT_ADDRESS })}</p>
      </div>

      {isDesktopHost && <AutostartRow language={language} />}
    </section>
  );
}
