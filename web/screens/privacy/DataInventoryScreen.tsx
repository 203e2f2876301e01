/** What is stored where, with counts that follow the stores. */
import { useEffect, useState } from "react";
import { itemCountText } from "../../account/archive/archiveFormat";
import { syncEngine } from "../../account/sync/syncRuntime";
import { syncShadowStore } from "../../account/sync/syncShadowDatabase";
import { useSyncState } from "../../account/sync/syncState";
import { isDesktopHost } from "../../desktop/isDesktopHost";
import { eventStore, reminderStore } from "../../schedule/stores";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { BackLink } from "./BackLink";
import { discardUnreadableCopies, storedKinds, type StoredKind, type SyncHolding } from "./storedData";

const NEVER_STORED = ["locationHistory", "contacts", "behaviourLog", "advertisingID"] as const;

const DETAIL: Record<Exclude<StoredKind, "signIn">, CatalogKey> = {
  syncCopy: "PrivacyStrings.detail.syncCopy",
  cloudBackup: "PrivacyStrings.detail.cloudBackup",
  notificationLog: "PrivacyStrings.detail.notificationLog",
  calendarData: "PrivacyStrings.detail.calendarData",
  deviceKey: "PrivacyStrings.detail.deviceKey",
  unreadable: "PrivacyStrings.detail.unreadable",
};

const NO_SYNC: SyncHolding = { shadowOwner: null, syncedAccount: null };

/** The sync shadow's account and the account this device synced with, read again after each sync run. */
function useSyncHolding(): SyncHolding {
  const { lastDone } = useSyncState();
  const [holding, setHolding] = useState(NO_SYNC);
  useEffect(() => {
    let shown = true;
    void Promise.all([syncShadowStore.owner(), syncEngine.syncedAccount()]).then(([shadowOwner, syncedAccount]) => {
      if (shown) setHolding({ shadowOwner, syncedAccount });
    });
    return () => {
      shown = false;
    };
  }, [lastDone]);
  return holding;
}

export function DataInventoryScreen({ language, onBack }: { readonly language: UiLanguage; readonly onBack: () => void }) {
  const events = eventStore.use();
  const reminders = reminderStore.use();
  const [confirming, setConfirming] = useState(false);
  const [, redraw] = useState(0);
  const t = (key: CatalogKey) => translate(language, key);
  const kinds = storedKinds(useSyncHolding());

  const valueOf = (kind: StoredKind) =>
    kind === "signIn" ? t(isDesktopHost ? "PrivacyStrings.where.keyring" : "PrivacyStrings.where.browserStorage") : t(DETAIL[kind]);

  return (
    <section className="page">
      <BackLink language={language} onBack={onBack} />
      <h1 className="screen-title">{t("PrivacyStrings.dataInventory")}</h1>
      <h2 className="group-title">{t("PrivacyStrings.storedOnThisDevice")}</h2>
      <div className="group">
        <div className="row">
          <span>{t("PrivacyStrings.kindName.events")}</span>
          <span className="footnote">{itemCountText(language, events.length, "PrivacyStrings.itemCount")}</span>
        </div>
        <div className="row">
          <span>{t("PrivacyStrings.kindName.reminders")}</span>
          <span className="footnote">{itemCountText(language, reminders.length, "PrivacyStrings.itemCount")}</span>
        </div>
        <div className="row">
          <span>{t("PrivacyStrings.kindName.preferences")}</span>
          <span className="footnote">{t("PrivacyStrings.stored")}</span>
        </div>
        {kinds.map((kind) => (
          <div className="row" key={kind} data-kind={kind}>
            <span>{t(`PrivacyStrings.kindName.${kind}`)}</span>
            <span className="footnote">{valueOf(kind)}</span>
            {kind === "unreadable" && !confirming && (
              <button type="button" className="link danger" onClick={() => setConfirming(true)}>
                {t("PrivacyStrings.discard")}
              </button>
            )}
          </div>
        ))}
        {confirming && (
          <div className="row" role="alertdialog" aria-label={t("PrivacyStrings.kindName.unreadable")}>
            <p className="footnote">{t("PrivacyStrings.discardConfirm")}</p>
            <div className="sheet-actions">
              <span className="grow" />
              <button type="button" className="pill-btn" onClick={() => setConfirming(false)} autoFocus>
                {t("ReminderStrings.cancel")}
              </button>
              <button
                type="button"
                className="btn-primary"
                onClick={() => {
                  discardUnreadableCopies();
                  setConfirming(false);
                  redraw((n) => n + 1);
                }}
              >
                {t("PrivacyStrings.discardNow")}
              </button>
            </div>
          </div>
        )}
      </div>
      <h2 className="group-title">{t("PrivacyStrings.notStored")}</h2>
      <div className="group">
        {NEVER_STORED.map((kind) => (
          <div className="row" key={kind}>
            {"✕ "}
            {t(`PrivacyStrings.excludedName.${kind}`)}
          </div>
        ))}
      </div>
    </section>
  );
}
