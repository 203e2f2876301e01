import { BRIDGE_GLOBAL } from "../../desktop/hostBridge";
import { savePngFile } from "./savePngFile";

/** Puts a bridge into the page that answers the save dialog with `chosen` and records every call. */
function fakeHost(chosen: string | null, writeError?: string) {
  const calls: { command: string; args: unknown; options: unknown }[] = [];
  (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL] = {
    invoke: async (command: string, args: unknown, options: unknown) => {
      calls.push({ command, args, options });
      if (command === "plugin:dialog|save") return chosen;
      if (writeError) throw writeError;
      return null;
    },
  };
  return calls;
}
afterEach(() => delete (globalThis as Record<string, unknown>)[BRIDGE_GLOBAL]);

const bytes = new Uint8Array([137, 80, 78, 71]);

describe("savePngFile", () => {
  it.each([
    ["/a/b.png", "b.png"],
    ["C:\\x\\y.png", "y.png"],
    ["plain.png", "plain.png"],
  ])("writes to %s and names %s", async (path, name) => {
    const calls = fakeHost(path);
    expect(await savePngFile(bytes, "Tidewell-4月4日.png")).toBe(name);
    expect(calls).toEqual([
      {
        command: "plugin:dialog|save",
        args: { options: { defaultPath: "Tidewell-4月4日.png", filters: [{ name: "PNG", extensions: ["png"] }] } },
        options: undefined,
      },
      { command: "plugin:fs|write_file", args: bytes, options: { headers: { path: encodeURIComponent(path), options: "{}" } } },
    ]);
  });

  it("writes nothing when the dialog is cancelled", async () => {
    const calls = fakeHost(null);
    expect(await savePngFile(bytes, "x.png")).toBeNull();
    expect(calls.map((call) => call.command)).toEqual(["plugin:dialog|save"]);
  });

  it("passes a refused write on", async () => {
    fakeHost("/ro/x.png", "failed to open /ro/x.png: Permission denied");
    await expect(savePngFile(bytes, "x.png")).rejects.toBe("failed to open /ro/x.png: Permission denied");
  });
});
