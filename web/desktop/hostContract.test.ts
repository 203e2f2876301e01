// @vitest-environment node
import { readFileSync } from "node:fs";
import { BRIDGE_GLOBAL } from "./hostBridge";

describe("the bridge global", () => {
  it("is where the host's page script puts the bridge", () => {
    const header = readFileSync(new URL("../../src/bridge/page_script.h", import.meta.url), "utf8");
    expect(header).toContain(`kBridgeGlobal = "${BRIDGE_GLOBAL}";`);
  });
});
