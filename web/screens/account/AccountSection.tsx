/** The settings screen's account rows: sign in, or the signed-in account with sync and sign-out. */
import { useEffect, useState } from "react";
import { accountApi } from "../../account/accountApi";
import { useAccount } from "../../account/accountState";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { AccountSheet } from "./AccountSheet";
import { SyncSection } from "./SyncSection";

export function AccountSection({ language }: { readonly language: UiLanguage }) {
  const t = (key: CatalogKey) => translate(language, key);
  const account = useAccount();
  const [sheetOpen, setSheetOpen] = useState(false);

  useEffect(() => {
    if (account.token !== null) accountApi.refresh().catch(() => {});
  }, [account.token]);

  // While the keyring answers at start, neither form: a signed-out flash would mislead.
  if (account.restoring) return <div className="group" aria-busy="true" />;

  if (account.token === null) {
    return (
      <div className="group">
        <div className="row">
          <span>{t("AccountStrings.sectionAccount")}</span>
          <button type="button" className="btn-primary" onClick={() => setSheetOpen(true)}>
            {t("AccountStrings.modeLogin")}
          </button>
        </div>
        {sheetOpen && <AccountSheet language={language} onClose={() => setSheetOpen(false)} />}
      </div>
    );
  }
  const email = typeof account.me?.email === "string" ? account.me.email : "";
  return (
    <div className="group">
      <div className="row">
        <span>{t("AccountStrings.sectionAccount")}</span>
        <span className="muted">{email}</span>
      </div>
      {account.keptIn === "memory" && <p className="footnote">{t("AccountStrings.thisRunOnly")}</p>}
      {account.me !== null && <SyncSection language={language} />}
      <div className="sheet-actions">
        <span className="grow" />
        <button type="button" className="btn-danger" onClick={() => void accountApi.signOut()}>
          {t("AccountStrings.signOut")}
        </button>
      </div>
    </div>
  );
}
