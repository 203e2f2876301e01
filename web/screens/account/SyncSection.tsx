/** The sync switch with its consent dialog, the status of the runs and "Sync now". */
import { useState } from "react";
import { syncEngine } from "../../account/sync/syncRuntime";
import { useSyncState } from "../../account/sync/syncState";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { Sheet } from "../sheet/Sheet";

const timeFormats = new Map<string, Intl.DateTimeFormat>();
const timeOfDay = (language: UiLanguage, ms: number) => {
  let format = timeFormats.get(language);
  if (!format) timeFormats.set(language, (format = new Intl.DateTimeFormat(language, { hour: "numeric", minute: "2-digit" })));
  return format.format(ms);
};

export function SyncSection({ language }: { readonly language: UiLanguage }) {
  const t = (key: CatalogKey) => translate(language, key);
  const state = useSyncState();
  const [consent, setConsent] = useState(false);
  // Signed into another account than the one synced before: ask again before anything goes there.
  const asking = consent || state.accountChanged;
  const closeConsent = () => {
    setConsent(false);
    if (state.accountChanged) syncEngine.dismissAccountChange();
  };

  const status = state.syncing
    ? t("AccountStrings.syncing")
    : state.error !== null
      ? t(state.error)
      : `${t("AccountStrings.lastSync")} · ${state.lastDone === null ? t("AccountStrings.never") : timeOfDay(language, state.lastDone)}`;

  return (
    <>
      <label className="row">
        <span>{t("AccountStrings.syncToggle")}</span>
        <input
          type="checkbox"
          role="switch"
          checked={state.enabled}
          onChange={(event) => (event.target.checked ? setConsent(true) : syncEngine.setSyncEnabled(false))}
        />
      </label>
      {state.enabled && (
        <div className="row">
          <span role="status" className={state.error !== null && !state.syncing ? "error" : "footnote"}>
            {status}
          </span>
          <button type="button" className="btn-secondary" disabled={state.syncing} onClick={() => void syncEngine.runSync()}>
            {t("AccountStrings.syncNow")}
          </button>
        </div>
      )}
      {state.enabled && state.deletionsHeld && <p className="footnote">{t("AccountStrings.deletionsHeld")}</p>}
      {asking && (
        <Sheet title={t("AccountStrings.consentTitle")} onClose={closeConsent} role="alertdialog">
          <p>{t("AccountStrings.consentBody")}</p>
          <div className="sheet-actions">
            <button type="button" className="btn-secondary" onClick={closeConsent} autoFocus>
              {t("AccountStrings.cancel")}
            </button>
            <span className="grow" />
            <button
              type="button"
              className="btn-primary"
              onClick={() => {
                setConsent(false);
                syncEngine.setSyncEnabled(true);
              }}
            >
              {t("AccountStrings.consentAgree")}
            </button>
          </div>
        </Sheet>
      )}
    </>
  );
}
