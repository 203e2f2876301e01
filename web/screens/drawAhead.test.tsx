import { describe, expect, it } from "vitest";
import { drawOutOfSightInSlices } from "./drawAhead";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = false;

function Broken(): never {
  throw new Error("cannot draw");
}

describe("a drawing ahead in slices", () => {
  it("is over, and leaves nothing behind, when its content fails to draw", async () => {
    const host = document.body.appendChild(document.createElement("div"));
    const drawing = drawOutOfSightInSlices(host, 400, "screen", <Broken />);
    let done = false;
    for (let part = 0; part < 100 && !done; part++) {
      done = drawing.step();
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    expect(done).toBe(true);
    expect(host.children).toHaveLength(0);
    host.remove();
  });
});
