import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";

/** "‹ Back", the first control of every sub-page; it takes the focus when the page opens. */
export function BackLink({ language, onBack }: { readonly language: UiLanguage; readonly onBack: () => void }) {
  return (
    <button type="button" className="link back" onClick={onBack} autoFocus>
      {"‹ "}
      {translate(language, "OnboardingStrings.back")}
    </button>
  );
}
