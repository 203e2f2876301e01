/**
 * The Events tab's screen drawn once ahead, out of sight (see drawAhead), so
 * that the tab's first open of the page's life finds its code run and its
 * texts (the title, the buttons, the first rows) laid out once.
 */
import { inIdleSlices } from "../shared/idleSlices";
import { drawOutOfSight, sinceLastInput, STILL_AFTER_INPUT_MS } from "./drawAhead";
import { ScheduleScreen } from "./ScheduleScreen";

/** Draws the screen inside `host`, the main area where the tab shows it. */
export function drawScheduleScreenOnce(host: HTMLElement): void {
  drawOutOfSight(host, host.clientWidth, "", <ScheduleScreen />);
}

let drawn = false;

/**
 * Draws the screen once in the page's life, in an idle slice while the user
 * is still, inside what `host` answers; answers a stop.
 */
export function drawScheduleScreenAhead(
  host: () => HTMLElement | null,
  draw: (host: HTMLElement) => void = drawScheduleScreenOnce,
  slices = inIdleSlices,
  sinceInput = sinceLastInput,
): () => void {
  return slices(() => {
    if (drawn) return true;
    // While the user acts, the next idle period asks again.
    if (sinceInput() < STILL_AFTER_INPUT_MS) return false;
    const at = host();
    if (!at) return false;
    drawn = true;
    draw(at);
    return true;
  });
}
