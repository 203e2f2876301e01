import { STILL_AFTER_INPUT_MS, type SlicedDrawing } from "./drawAhead";
import { drawScheduleScreenAhead, drawScheduleScreenInSlices } from "./scheduleScreenAhead";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = false;

describe("the Events tab's screen drawn ahead", () => {
  it("is drawn away from the page, in parts, then the New-event sheet, each laid out inside the main area out of sight within one part", async () => {
    const main = document.body.appendChild(document.createElement("main"));
    const seen: MutationRecord[] = [];
    // What each box held while it was in place (it is emptied a part later).
    const held: string[] = [];
    const watch = new MutationObserver((records) => {
      seen.push(...records);
      for (const node of records.flatMap((record) => [...record.addedNodes])) {
        const box = node as HTMLElement;
        held.push(box.querySelector('[role="dialog"] form') ? "sheet" : box.querySelector("section.page") ? "screen" : "?");
      }
    });
    watch.observe(main, { childList: true });
    const drawing = drawScheduleScreenInSlices(main);
    // React draws it in passes of its own; the steps meanwhile wait.
    let done = false;
    for (let part = 0; part < 100 && !done; part++) {
      done = drawing.step();
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    expect(done).toBe(true);
    const changes = [...seen, ...watch.takeRecords()];
    watch.disconnect();
    const added = changes.flatMap((change) => [...change.addedNodes]);
    expect(held).toEqual(["screen", "sheet"]);
    expect(changes.flatMap((change) => [...change.removedNodes])).toEqual(added);
    for (const box of added as HTMLElement[]) {
      expect(box.getAttribute("aria-hidden")).toBe("true");
      expect(box.style.visibility).toBe("hidden");
    }
    expect(main.children).toHaveLength(0);
    // Drawn ahead, the sheet took no focus and is no modal.
    expect(document.activeElement).toBe(document.body);
    main.remove();
  });

  it("is drawn once in the page's life, a part a slice, only once input has been still and the main area is there", () => {
    // The slices run by hand: each run is one idle period.
    let slice: (() => boolean) | null = null;
    const slices = (work: (timeLeft: () => boolean) => boolean) => {
      slice = () => work(() => true);
      return () => {};
    };
    let since = 200;
    let host: HTMLElement | null = null;
    let parts = 0;
    const stop = vi.fn();
    const draw = vi.fn((): SlicedDrawing => ({ step: () => ++parts === 3, stop }));
    const ahead = () => drawScheduleScreenAhead(() => host, draw, slices, () => since);

    const stopFirst = ahead();
    expect(slice!()).toBe(false);
    since = STILL_AFTER_INPUT_MS;
    expect(slice!()).toBe(false);
    host = document.createElement("main");
    expect(slice!()).toBe(false);
    expect(draw).toHaveBeenCalledWith(host);
    // Stopped half drawn: taken down, and drawn again by the next run.
    stopFirst();
    expect(stop).toHaveBeenCalledTimes(1);
    ahead();
    expect([slice!(), slice!()]).toEqual([false, true]);
    expect(draw).toHaveBeenCalledTimes(2);

    ahead();
    expect(slice!()).toBe(true);
    expect(draw).toHaveBeenCalledTimes(2);
  });
});
