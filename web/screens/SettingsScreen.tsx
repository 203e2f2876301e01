/**
 * The "More" tab. Its groups and sub-pages come with the settings screens
 * themselves; until then it holds the entry of the privacy page.
 */
import { useState } from "react";
import type { UiLanguage } from "../settings/languages";
import { translate } from "../settings/translate";
import { PrivacyScreen } from "./privacy/PrivacyScreen";

export function SettingsScreen({ language }: { readonly language: UiLanguage }) {
  const [page, setPage] = useState<"main" | "privacy">("main");
  if (page === "privacy") return <PrivacyScreen language={language} onBack={() => setPage("main")} />;
  return (
    <section className="page">
      <div className="group">
        <button type="button" className="row-button" onClick={() => setPage("privacy")}>
          <span>{translate(language, "SettingsStrings.privacy")}</span>
          <span className="trail" aria-hidden="true">›</span>
        </button>
      </div>
    </section>
  );
}
