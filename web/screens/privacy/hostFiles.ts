/** The host's file dialogs and file service as the data-transfer page uses them. */
import { callHost } from "../../desktop/callHost";

const JSON_FILTERS = [{ name: "JSON", extensions: ["json"] }];

export interface FileFacts {
  readonly size: number;
  readonly isFile: boolean;
}

export interface TransferFiles {
  /** The chosen path, or null when the user cancelled. */
  showSaveDialog(defaultPath: string): Promise<string | null>;
  showOpenDialog(): Promise<string | null>;
  /** The file's size in bytes, and whether it is a plain file (not a pipe, a device or a folder). */
  statFile(path: string): Promise<FileFacts>;
  /** The file's bytes; the host hands back at most one byte more than the import limit. */
  readBytes(path: string): Promise<Uint8Array>;
  /** Writes the text as UTF-8 without a byte-order mark. */
  writeText(path: string, text: string): Promise<void>;
}

const pathOrNull = (answer: unknown) => (typeof answer === "string" && answer !== "" ? answer : null);

export const hostFiles: TransferFiles = {
  showSaveDialog: async (defaultPath) => pathOrNull(await callHost("plugin:dialog|save", { options: { defaultPath, filters: JSON_FILTERS } })),
  showOpenDialog: async () =>
    pathOrNull(await callHost("plugin:dialog|open", { options: { multiple: false, directory: false, filters: JSON_FILTERS } })),
  async statFile(path) {
    const answer = await callHost<{ size?: unknown; isFile?: unknown }>("plugin:fs|stat", { path });
    if (typeof answer?.size !== "number" || typeof answer.isFile !== "boolean") throw new Error("the file's facts are unknown");
    return { size: answer.size, isFile: answer.isFile };
  },
  async readBytes(path) {
    const answer = await callHost<unknown>("plugin:fs|read_text_file", { path });
    if (!Array.isArray(answer)) throw new Error("the file's bytes did not arrive");
    return Uint8Array.from(answer as number[]);
  },
  async writeText(path, text) {
    await callHost("plugin:fs|write_text_file", new TextEncoder().encode(text), {
      headers: { path: encodeURIComponent(path), options: "{}" },
    });
  },
};
