/**
 * When the user last pressed a key, clicked or turned the wheel: work the
 * page does in its own time stands back for a moment after that, so the
 * input's own result is drawn first.
 */
let lastInputAt = -Infinity;
if (typeof window !== "undefined") {
  const note = () => {
    lastInputAt = performance.now();
  };
  for (const kind of ["pointerdown", "keydown", "wheel"]) window.addEventListener(kind, note, { capture: true, passive: true });
}

/** Milliseconds since the user's last key, click or wheel. */
export const sinceLastInput = () => performance.now() - lastInputAt;
