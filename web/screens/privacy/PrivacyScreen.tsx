/**
 * The privacy page: the notification permission, what is stored here, export
 * and import, and the site's policy pages. It opens on its main page each time.
 */
import { useState } from "react";
import { useNotificationPermission } from "../../schedule/notifications/desktopNotifications";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { openExternal } from "../links/openExternal";
import { sitePageUrl } from "../links/sitePages";
import { BackLink } from "./BackLink";
import { DataInventoryScreen } from "./DataInventoryScreen";
import { DataTransferScreen } from "./DataTransferScreen";

type PrivacyPage = "main" | "inventory" | "transfer";

export interface PrivacyScreenProps {
  readonly language: UiLanguage;
  readonly onBack: () => void;
}

export function PrivacyScreen({ language, onBack }: PrivacyScreenProps) {
  const [page, setPage] = useState<PrivacyPage>("main");
  const { permission } = useNotificationPermission();
  const back = () => setPage("main");
  if (page === "inventory") return <DataInventoryScreen language={language} onBack={back} />;
  if (page === "transfer") return <DataTransferScreen language={language} onBack={back} />;

  const t = (key: Parameters<typeof translate>[1]) => translate(language, key);
  const permissionText =
    permission === "granted" ? t("PrivacyStrings.authorized") : permission === "denied" ? t("PrivacyStrings.denied") : t("PrivacyStrings.undetermined");
  return (
    <section className="page">
      <BackLink language={language} onBack={onBack} />
      <h1 className="screen-title">{t("PrivacyStrings.title")}</h1>
      <h2 className="group-title">{t("PrivacyStrings.permissionStatus")}</h2>
      <div className="group">
        <div className="row">
          <span>{t("PrivacyStrings.permissionNotification")}</span>
          <span className="footnote">{permissionText}</span>
        </div>
      </div>
      <div className="group">
        <button type="button" className="row-button" onClick={() => setPage("inventory")}>
          <span>{t("PrivacyStrings.dataInventory")}</span>
          <span className="trail" aria-hidden="true">›</span>
        </button>
        <button type="button" className="row-button" onClick={() => setPage("transfer")}>
          <span>{`${t("PrivacyStrings.dataExport")} / ${t("PrivacyStrings.dataImport")}`}</span>
          <span className="trail" aria-hidden="true">›</span>
        </button>
      </div>
      <div className="group">
        <button type="button" className="row-button" onClick={() => void openExternal(sitePageUrl(language, "privacy"))}>
          <span>{t("PrivacyStrings.privacyPolicy")}</span>
          <span className="trail" aria-hidden="true">↗</span>
        </button>
        <button type="button" className="row-button" onClick={() => void openExternal(sitePageUrl(language, "accessibility"))}>
          <span>{t("PrivacyStrings.accessibilityStatement")}</span>
          <span className="trail" aria-hidden="true">↗</span>
        </button>
      </div>
    </section>
  );
}
