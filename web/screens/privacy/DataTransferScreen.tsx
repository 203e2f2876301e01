/** Export of all events and reminders to a JSON file, and import with a plan shown before anything changes. */
import { useState } from "react";
import { itemCountText, type ExportArchive } from "../../account/archive/archiveFormat";
import { countDisposition, type ImportDisposition, type ImportPlan } from "../../account/archive/importPlan";
import { eventStore, reminderStore } from "../../schedule/stores";
import type { CatalogKey } from "../../words/catalog";
import type { UiLanguage } from "../../words/languages";
import { translate } from "../../words/translate";
import { BackLink } from "./BackLink";
import { applyArchive, exportRecords, pickArchive, type TransferStores } from "./dataTransfer";
import { hostFiles, type TransferFiles } from "./hostFiles";

const STORES: TransferStores = { events: eventStore, reminders: reminderStore };
const DISPOSITIONS: readonly ImportDisposition[] = ["created", "updated", "skippedOlder"];

interface Preview {
  readonly archive: ExportArchive;
  readonly plan: ImportPlan;
  readonly skipped: number;
}

export interface DataTransferScreenProps {
  readonly language: UiLanguage;
  readonly onBack: () => void;
  /** The host's dialogs and files; replaced in tests. */
  readonly files?: TransferFiles;
}

export function DataTransferScreen({ language, onBack, files = hostFiles }: DataTransferScreenProps) {
  const events = eventStore.use();
  const reminders = reminderStore.use();
  const [status, setStatus] = useState<string | null>(null);
  const [preview, setPreview] = useState<Preview | null>(null);
  const [busy, setBusy] = useState(false);
  const t = (key: CatalogKey, params?: Record<string, string | number>) => translate(language, key, params);
  const done = (action: CatalogKey, count: number) => `✓ ${t(action)} · ${itemCountText(language, count)}`;

  const runExport = async () => {
    setStatus(null);
    setBusy(true);
    const outcome = await exportRecords(STORES, files);
    setBusy(false);
    if (outcome.kind === "written") setStatus(done("DataTransferStrings.exportNow", outcome.count));
    else if (outcome.kind === "writeFailed") setStatus(t("DataTransferStrings.error.writeFailed"));
    else if (outcome.kind === "dialogFailed") setStatus(t("PrivacyStrings.temporarilyUnavailable"));
  };

  const runPick = async () => {
    setStatus(null);
    setPreview(null);
    setBusy(true);
    const outcome = await pickArchive(STORES, files);
    setBusy(false);
    if (outcome.kind === "planned") setPreview({ archive: outcome.archive, plan: outcome.plan, skipped: outcome.skipped });
    else if (outcome.kind === "refused") setStatus(t(`DataTransferStrings.error.${outcome.failure.kind}`));
    else if (outcome.kind === "unavailable") setStatus(t("PrivacyStrings.temporarilyUnavailable"));
  };

  const runImport = () => {
    if (!preview) return;
    const outcome = applyArchive(STORES, preview.archive);
    setPreview(null);
    setStatus(outcome.kind === "imported" ? done("DataTransferStrings.importNow", outcome.count) : t("ScheduleStrings.saveFailed"));
  };

  return (
    <section className="page">
      <BackLink language={language} onBack={onBack} />
      <h1 className="screen-title">{`${t("PrivacyStrings.dataExport")} / ${t("PrivacyStrings.dataImport")}`}</h1>

      <h2 className="group-title">{t("PrivacyStrings.dataExport")}</h2>
      <p className="lines">{t("DataTransferStrings.exportIntro")}</p>
      <div className="group">
        <div className="row">
          <span>{t("DataTransferStrings.events")}</span>
          <span className="footnote">{itemCountText(language, events.length)}</span>
        </div>
        <div className="row">
          <span>{t("DataTransferStrings.reminders")}</span>
          <span className="footnote">{itemCountText(language, reminders.length)}</span>
        </div>
      </div>
      <p className="footnote">
        {t("DataTransferStrings.willNotInclude")}
        {"："}
        {t("DataTransferStrings.exclusion.preferences")}
      </p>
      <button type="button" className="btn-primary" onClick={() => void runExport()} disabled={busy}>
        {t("DataTransferStrings.exportNow")}
      </button>

      <h2 className="group-title">{t("PrivacyStrings.dataImport")}</h2>
      <p className="lines">{t("DataTransferStrings.importIntro")}</p>
      <button type="button" className="pill-btn" onClick={() => void runPick()} disabled={busy}>
        {t("DataTransferStrings.pickFile")}
      </button>

      {preview && (
        <div className="group" role="group" aria-label={t("DataTransferStrings.preview")}>
          <div className="row">
            <strong>{t("DataTransferStrings.preview")}</strong>
          </div>
          {DISPOSITIONS.map((disposition) => {
            const count = countDisposition(preview.plan, disposition);
            return count === 0 ? null : (
              <div className="row" key={disposition}>
                <span>{t(`DataTransferStrings.disposition.${disposition}`)}</span>
                <span className="footnote">{itemCountText(language, count)}</span>
              </div>
            );
          })}
          {preview.skipped > 0 && <p className="footnote">{t("DataTransferStrings.skippedInvalid", { n: preview.skipped })}</p>}
          <p className="footnote lines">{t("DataTransferStrings.mergeNote")}</p>
          <div className="sheet-actions">
            <span className="grow" />
            <button type="button" className="pill-btn" onClick={() => setPreview(null)}>
              {t("ScheduleStrings.dismiss")}
            </button>
            <button type="button" className="btn-primary" onClick={runImport}>
              {t("DataTransferStrings.importNow")}
            </button>
          </div>
        </div>
      )}

      {status !== null && (
        <p className="footnote" role="status">
          {status}
        </p>
      )}
    </section>
  );
}
