import { AFTER_INPUT_MS, inIdleSlices } from "./idleSlices";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("inIdleSlices", () => {
  it("runs slices in idle periods until the work is done, each only while there is time", () => {
    const waiting: ((deadline: IdleDeadline) => void)[] = [];
    vi.stubGlobal("requestIdleCallback", (run: (deadline: IdleDeadline) => void) => waiting.push(run));
    const idle = (ms: number) => waiting.shift()!({ didTimeout: false, timeRemaining: () => ms });
    let left = 3;
    const slice = vi.fn((timeLeft: () => boolean) => {
      while (left > 0 && timeLeft()) {
        left--;
        if (left === 2) return false; // the slice's time ran out after one step
      }
      return left === 0;
    });
    inIdleSlices(slice);
    expect(slice).not.toHaveBeenCalled();
    idle(10);
    expect(left).toBe(2);
    idle(10);
    expect(left).toBe(0);
    expect(waiting).toHaveLength(0);
  });

  it("falls back to timers where the engine has no idle callbacks, and stops when dropped", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestIdleCallback", undefined);
    const slice = vi.fn(() => false);
    const stop = inIdleSlices(slice);
    vi.advanceTimersByTime(100);
    const runs = slice.mock.calls.length;
    expect(runs).toBeGreaterThan(1);
    stop();
    vi.advanceTimersByTime(100);
    expect(slice).toHaveBeenCalledTimes(runs);
  });

  it("runs no slice for a moment after a key or click, so the input's own frame comes first", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestIdleCallback", undefined);
    const ran: number[] = [];
    const stop = inIdleSlices(() => {
      ran.push(performance.now());
      return false;
    });
    vi.advanceTimersByTime(50);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    const pressed = performance.now();
    vi.advanceTimersByTime(AFTER_INPUT_MS * 2);
    stop();
    expect(ran.filter((at) => at > pressed && at < pressed + AFTER_INPUT_MS)).toEqual([]);
    expect(ran.filter((at) => at >= pressed + AFTER_INPUT_MS).length).toBeGreaterThan(0);
  });
});
