import { createStore } from "./store";

describe("createStore", () => {
  it("persists, then makes the value current, then tells each listener once in subscription order", () => {
    const events: string[] = [];
    const store = createStore<number>(1, (value) => events.push(`persist ${value} while current is ${store.get()}`));
    store.subscribe(() => events.push(`first sees ${store.get()}`));
    const unsubscribe = store.subscribe(() => events.push("second"));
    store.subscribe(() => events.push("third"));

    store.set(2);
    unsubscribe();
    store.set(3);

    expect(events).toEqual([
      "persist 2 while current is 1", "first sees 2", "second", "third",
      "persist 3 while current is 2", "first sees 3", "third",
    ]);
  });

  it("keeps the old value and tells nobody when persisting throws", () => {
    const listener = vi.fn();
    const store = createStore("old", () => {
      throw new Error("quota");
    });
    store.subscribe(listener);
    expect(() => store.set("new")).toThrow("quota");
    expect(store.get()).toBe("old");
    expect(listener).not.toHaveBeenCalled();
  });

  it("lets a listener unsubscribe another while being told", () => {
    const store = createStore(0);
    const late = vi.fn();
    let unsubscribeLate = () => {};
    store.subscribe(() => unsubscribeLate());
    unsubscribeLate = store.subscribe(late);
    store.set(1);
    store.set(2);
    expect(late).toHaveBeenCalledTimes(1);
  });
});
