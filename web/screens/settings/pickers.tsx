/** The theme and icon-design pickers: the design in use is the stored one when it is known. */
import { effectiveAppIcon, effectiveTheme } from "../../settings/appSettings";
import type { UiLanguage } from "../../words/languages";
import { updateSettings, useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { APP_ICONS, THEMES } from "../../words/valueLists";
import { RadioGroup } from "./controls";

export function ThemePicker({ language }: { language: UiLanguage }) {
  const { theme } = useSettings();
  return (
    <RadioGroup
      title={translate(language, "SettingsStrings.themes")}
      choices={THEMES.map((value) => ({ value, label: translate(language, `GalleryStrings.themeName.${value}`) }))}
      current={effectiveTheme(theme)}
      mark={translate(language, "GalleryStrings.inUse")}
      onPick={(value) => updateSettings({ theme: value })}
    />
  );
}

export function AppIconPicker({ language }: { language: UiLanguage }) {
  const { appIcon } = useSettings();
  return (
    <>
      <RadioGroup
        title={translate(language, "GalleryStrings.title.appIcons")}
        choices={APP_ICONS.map((value) => ({ value, label: translate(language, `GalleryStrings.iconName.${value}`) }))}
        current={effectiveAppIcon(appIcon)}
        mark={translate(language, "GalleryStrings.inUse")}
        onPick={(value) => updateSettings({ appIcon: value })}
      />
      <p className="footnote">{translate(language, "Desktop.appIconWindowsNote")}</p>
    </>
  );
}
