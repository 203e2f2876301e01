/**
 * WebKitGTK leaves part of a sheet that got shorter painted on the backdrop
 * below it: the shadow of its old, larger box is not invalidated. Touching the
 * backdrop's style for one frame once the sheet has shrunk repaints the whole
 * backdrop, which clears it; in other engines it only costs that one repaint.
 */
import { useLayoutEffect, type RefObject } from "react";

export function useRepaintOnShrink(sheetRef: RefObject<HTMLElement | null>, backRef: RefObject<HTMLElement | null>, mounted: boolean): void {
  useLayoutEffect(() => {
    const sheet = sheetRef.current;
    if (!mounted || !sheet || typeof ResizeObserver === "undefined") return;
    let height = sheet.offsetHeight;
    let frame = 0;
    const observer = new ResizeObserver(() => {
      const back = backRef.current;
      const shrunk = sheet.offsetHeight < height;
      height = sheet.offsetHeight;
      if (!shrunk || !back) return;
      back.style.opacity = "0.999";
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => back.style.removeProperty("opacity"));
    });
    observer.observe(sheet);
    return () => {
      observer.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [sheetRef, backRef, mounted]);
}
