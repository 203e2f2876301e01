/**
 * Long lists follow their size through a ResizeObserver, which jsdom lacks;
 * jsdom lays nothing out, so nothing ever resizes and an observer that never
 * reports is the faithful stand-in. Imported for its effect.
 */
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};
