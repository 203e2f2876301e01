import { STILL_AFTER_INPUT_MS } from "./drawAhead";
import { drawScheduleScreenAhead, drawScheduleScreenOnce } from "./scheduleScreenAhead";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = false;

describe("the Events tab's screen drawn ahead", () => {
  it("is drawn inside the main area out of sight and taken down in the same step", () => {
    const main = document.body.appendChild(document.createElement("main"));
    const watch = new MutationObserver(() => {});
    watch.observe(main, { childList: true, subtree: true });
    drawScheduleScreenOnce(main);
    const added = watch.takeRecords().flatMap((change) => [...change.addedNodes]);
    watch.disconnect();
    const box = added.find((node): node is HTMLElement => node instanceof HTMLElement && node.parentNode === null);
    expect(box?.getAttribute("aria-hidden")).toBe("true");
    expect(box?.style.visibility).toBe("hidden");
    expect(added.some((node) => node instanceof Element && node.querySelector(".sched-head") !== null)).toBe(true);
    expect(main.children).toHaveLength(0);
    main.remove();
  });

  it("is drawn once in the page's life, only once input has been still and the main area is there", () => {
    // The slices run by hand: each run is one idle period.
    let slice: (() => boolean) | null = null;
    const slices = (work: (timeLeft: () => boolean) => boolean) => {
      slice = () => work(() => true);
      return () => {};
    };
    let since = 200;
    let host: HTMLElement | null = null;
    const draw = vi.fn();
    const ahead = () => drawScheduleScreenAhead(() => host, draw, slices, () => since);

    ahead();
    expect(slice!()).toBe(false);
    since = STILL_AFTER_INPUT_MS;
    expect(slice!()).toBe(false);
    host = document.createElement("main");
    expect(slice!()).toBe(true);
    expect(draw).toHaveBeenCalledWith(host);

    ahead();
    expect(slice!()).toBe(true);
    expect(draw).toHaveBeenCalledTimes(1);
  });
});
