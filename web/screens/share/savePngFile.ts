import { callHost } from "../../desktop/callHost";

const PNG_FILTER = [{ name: "PNG", extensions: ["png"] }];

/** The last part of a path, whichever separator it uses. */
export const fileNameOf = (path: string) => path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);

/**
 * Asks where to save the image and writes it there: the saved file's name, or
 * null when the user cancelled. A refused write fails with the host's error.
 */
export async function savePngFile(bytes: Uint8Array, fileName: string): Promise<string | null> {
  const path = await callHost<string | null>("plugin:dialog|save", {
    options: { defaultPath: fileName, filters: PNG_FILTER },
  });
  if (typeof path !== "string" || path === "") return null;
  await callHost("plugin:fs|write_file", bytes, { headers: { path: encodeURIComponent(path), options: "{}" } });
  return fileNameOf(path);
}
