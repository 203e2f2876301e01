/** Sign in, create an account or set a new password, in one sheet with three tabs. */
import { useState } from "react";
import { accountApi } from "../../account/accountApi";
import { failureKeyOf } from "../../account/accountError";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { Sheet } from "../sheet/Sheet";

type Mode = "login" | "register" | "reset";
const MODES: readonly Mode[] = ["login", "register", "reset"];
const MODE_LABEL: Record<Mode, CatalogKey> = {
  login: "AccountStrings.modeLogin",
  register: "AccountStrings.modeRegister",
  reset: "AccountStrings.modeReset",
};
const CODE_REQUIRED = "AccountStrings.failure.codeRequired";

interface Message {
  readonly key: CatalogKey;
  readonly ok: boolean;
}

export function AccountSheet({ language, onClose }: { readonly language: UiLanguage; readonly onClose: () => void }) {
  const t = (key: CatalogKey, params?: Record<string, string>) => translate(language, key, params);
  const [mode, setMode] = useState<Mode>("login");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [code, setCode] = useState("");
  const [codeAsked, setCodeAsked] = useState(false);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);

  const showCode = mode !== "login" || codeAsked;
  const canAct = !busy && email.trim() !== "" && password !== "" && (!showCode || code.trim() !== "");

  const choose = (next: Mode) => {
    setMode(next);
    setMessage(null);
    setCode("");
    setCodeAsked(false);
  };

  /** One request: busy while it runs, its failure shown under the fields. */
  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    setMessage(null);
    try {
      await action();
    } catch (error) {
      const key = failureKeyOf(error) as CatalogKey;
      if (key === CODE_REQUIRED) setCodeAsked(true);
      setMessage({ key, ok: key === CODE_REQUIRED });
    } finally {
      setBusy(false);
    }
  };

  const sendCode = () =>
    run(async () => {
      await accountApi.sendCode(email.trim(), mode === "reset" ? "reset" : "register", language);
      setMessage({ key: "AccountStrings.codeSent", ok: true });
    });

  const primary = () =>
    run(async () => {
      if (mode === "login") {
        await accountApi.login(email.trim(), password, code.trim(), language);
        onClose();
      } else if (mode === "register") {
        await accountApi.register(email.trim(), code.trim(), password, language);
        onClose();
      } else {
        await accountApi.reset(email.trim(), code.trim(), password);
        choose("login");
        setPassword("");
        setMessage({ key: "AccountStrings.resetDone", ok: true });
      }
    });

  const messageText = message && t(message.key, { modeRegister: t("AccountStrings.modeRegister") });
  const status =
    message &&
    (message.ok ? (
      <p className="footnote" role="status">
        {messageText}
      </p>
    ) : (
      <p className="error" role="alert">
        {messageText}
      </p>
    ));

  return (
    <Sheet title={t("AccountStrings.title")} onClose={onClose}>
      <div className="seg" role="tablist">
        {MODES.map((option) => (
          <button key={option} type="button" role="tab" aria-selected={option === mode} className={option === mode ? "on" : undefined} onClick={() => choose(option)}>
            {t(MODE_LABEL[option])}
          </button>
        ))}
      </div>
      <form
        className="sheet-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (canAct) void primary();
        }}
      >
        <label className="field">
          <span>{t("AccountStrings.email")}</span>
          <input type="email" autoComplete="email" value={email} onChange={(event) => setEmail(event.target.value)} autoFocus />
        </label>
        {showCode && (
          <div className="field-row">
            <label className="field">
              <span>{t("AccountStrings.code")}</span>
              <input inputMode="numeric" maxLength={12} autoComplete="one-time-code" value={code} onChange={(event) => setCode(event.target.value)} />
            </label>
            {mode !== "login" && (
              <button type="button" className="btn-secondary" disabled={busy || email.trim() === ""} onClick={() => void sendCode()}>
                {t("AccountStrings.sendCode")}
              </button>
            )}
          </div>
        )}
        <label className="field">
          <span>{t(mode === "reset" ? "AccountStrings.newPassword" : "AccountStrings.password")}</span>
          <input
            type="password"
            autoComplete={mode === "login" ? "current-password" : "new-password"}
            value={password}
            onChange={(event) => setPassword(event.target.value)}
          />
        </label>
        {mode !== "login" && <p className="footnote">{t("AccountStrings.passwordHint")}</p>}
        {mode === "login" ? (
          status
        ) : (
          // "Email me a code" brings its status under the fields the user goes on to fill.
          <div className="status-room">
            <p className="footnote" aria-hidden="true">
              {t("AccountStrings.codeSent")}
            </p>
            {status}
          </div>
        )}
        <div className="sheet-actions">
          <button type="button" className="btn-secondary" onClick={onClose}>
            {t("AccountStrings.cancel")}
          </button>
          <span className="grow" />
          <button type="submit" className="btn-primary" disabled={!canAct}>
            {t(mode === "reset" ? "AccountStrings.setPassword" : MODE_LABEL[mode])}
          </button>
        </div>
      </form>
    </Sheet>
  );
}
