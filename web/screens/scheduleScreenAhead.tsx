/**
 * The Events tab's screen drawn once ahead, out of sight (see drawAhead), so
 * that the tab's first open of the page's life finds its code run and its
 * texts (the title, the buttons, the first rows) laid out once.
 */
import { inIdleSlices } from "../shared/idleSlices";
import { drawOutOfSightInSlices, sinceLastInput, STILL_AFTER_INPUT_MS, type SlicedDrawing } from "./drawAhead";
import { ScheduleScreen } from "./ScheduleScreen";

/** Starts drawing the screen inside `host`, the main area where the tab shows it. */
export function drawScheduleScreenInSlices(host: HTMLElement): SlicedDrawing {
  return drawOutOfSightInSlices(host, host.clientWidth, "", <ScheduleScreen />);
}

let drawn = false;

/**
 * Draws the screen once in the page's life, a part per idle slice while the
 * user is still, inside what `host` answers; answers a stop.
 */
export function drawScheduleScreenAhead(
  host: () => HTMLElement | null,
  draw: (host: HTMLElement) => SlicedDrawing = drawScheduleScreenInSlices,
  slices = inIdleSlices,
  sinceInput = sinceLastInput,
): () => void {
  let drawing: SlicedDrawing | null = null;
  const stopSlices = slices(() => {
    if (drawn) return true;
    // While the user acts, the next idle period asks again.
    if (sinceInput() < STILL_AFTER_INPUT_MS) return false;
    if (!drawing) {
      const at = host();
      if (!at) return false;
      drawing = draw(at);
    }
    if (!drawing.step()) return false;
    drawing = null;
    drawn = true;
    return true;
  });
  return () => {
    stopSlices();
    drawing?.stop();
  };
}
