/** Where a list stands in the part of the page its scroller shows. */

/** The nearest ancestor that scrolls vertically, or null when the page itself does. */
export function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === "auto" || overflowY === "scroll") return node;
  }
  return null;
}

/**
 * What the element's rectangles are to its CSS pixels. Some engines scale
 * rectangles by the zoom above an element (the text size) and some do not;
 * the ratio of its drawn to its (whole-pixel) laid-out height tells which,
 * and the exact zoom is then taken, so heights summed from rectangles lay out
 * to the same fractions of a pixel as the rows they stand for.
 */
export function rectScale(element: HTMLElement): number {
  if (element.offsetHeight === 0) return 1;
  const ratio = element.getBoundingClientRect().height / element.offsetHeight;
  let zoom = 1;
  for (let node: HTMLElement | null = element; node; node = node.parentElement) {
    zoom *= Number.parseFloat(getComputedStyle(node).zoom) || 1;
  }
  return Math.abs(ratio - zoom) < Math.abs(ratio - 1) ? zoom : 1;
}

/** The band of `list` that is in view, from its top, in the list's own CSS pixels (`scale` from `rectScale`). */
export function visibleBand(list: HTMLElement, scroller: HTMLElement | null, scale: number): { top: number; bottom: number } {
  const rect = list.getBoundingClientRect();
  const view = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
  return { top: (view.top - rect.top) / scale, bottom: (view.bottom - rect.top) / scale };
}
