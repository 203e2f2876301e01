/**
 * The open sheets, innermost last. One window listener serves them all, so an
 * Escape press closes only the topmost sheet, once, however many are open.
 */

export interface ModalEntry {
  /** From `nextModalOrder`, taken while rendering: a sheet rendered later lies above. */
  order: number;
  /** Asked to close when Escape reaches the window while this entry is on top. */
  close(): void;
}

const open: ModalEntry[] = [];
let lastOrder = 0;

/**
 * Rendering goes from the outer sheet to one it holds, while effects run the
 * other way round; so the stack is ordered by render, not by when effects add.
 */
export function nextModalOrder(): number {
  return ++lastOrder;
}

/** Adds an entry at its place; the returned function removes it wherever it stands. */
export function pushModal(entry: ModalEntry): () => void {
  const above = open.findIndex((other) => other.order > entry.order);
  open.splice(above < 0 ? open.length : above, 0, entry);
  if (open.length === 1) window.addEventListener("keydown", onKeyDown);
  return () => {
    const at = open.lastIndexOf(entry);
    if (at >= 0) open.splice(at, 1);
    if (open.length === 0) window.removeEventListener("keydown", onKeyDown);
  };
}

/**
 * Whether an Escape press belongs to the sheet. A held key repeats, a composing
 * input method cancels its composition with Escape (CJK users do this all the
 * time), and a control that handled the key itself marks it handled: none of
 * these closes a sheet. An open select list or date picker is a popup of the
 * browser's own that keeps its keys from the page, so its Escape never gets here.
 */
export function escapeClosesSheet(event: KeyboardEvent): boolean {
  if (event.key !== "Escape" || event.repeat || event.defaultPrevented) return false;
  // 229 is what browsers report for keys an input method is still handling.
  return !event.isComposing && event.keyCode !== 229;
}

function onKeyDown(event: KeyboardEvent) {
  if (!escapeClosesSheet(event)) return;
  const top = open[open.length - 1];
  if (!top) return;
  event.preventDefault();
  top.close();
}
