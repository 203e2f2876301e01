/**
 * The Events tab's screen drawn once ahead, out of sight (see drawAhead), so
 * that the tab's first open of the page's life finds its code run and its
 * texts (the title, the buttons, the first rows) laid out once; then the
 * New-event sheet the same way, whose form controls are the slowest of the
 * tab to draw the first time.
 */
import { todayString } from "../calendar-core/dayKey";
import { newEvent } from "../schedule/newEvent";
import { inIdleSlices } from "../shared/idleSlices";
import { drawOutOfSightInSlices, STILL_AFTER_INPUT_MS, type SlicedDrawing } from "./drawAhead";
import { sinceLastInput } from "../shared/lastInput";
import { EventEditor } from "./schedule/EventEditor";
import { ScheduleScreen } from "./ScheduleScreen";
import { SheetDrawnAhead } from "./sheet/sheetDrawnAhead";

/** Starts drawing the screen, then the New-event sheet, inside `host`, the main area where the tab shows both. */
export function drawScheduleScreenInSlices(host: HTMLElement): SlicedDrawing {
  return oneAfterAnother([
    () => drawOutOfSightInSlices(host, host.clientWidth, "", <ScheduleScreen />),
    () =>
      drawOutOfSightInSlices(
        host,
        host.clientWidth,
        "",
        <SheetDrawnAhead.Provider value={true}>
          <EventEditor record={newEvent(todayString())} occurrence={null} onClose={() => {}} />
        </SheetDrawnAhead.Provider>,
      ),
  ]);
}

/** Drawings in turn, each begun once the one before is taken down. */
function oneAfterAnother(drawings: readonly (() => SlicedDrawing)[]): SlicedDrawing {
  let next = 0;
  let current: SlicedDrawing | null = null;
  return {
    step() {
      if (!current) {
        if (next === drawings.length) return true;
        current = drawings[next++]!();
      }
      if (!current.step()) return false;
      current = null;
      return next === drawings.length;
    },
    stop() {
      current?.stop();
      current = null;
      next = drawings.length;
    },
  };
}

let drawn = false;

/** Whether the screen has been drawn ahead in this page's life: the work of the page's first seconds is then done. */
export const scheduleScreenDrawnAhead = () => drawn;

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
  }, "Events tab drawn ahead");
  return () => {
    stopSlices();
    drawing?.stop();
  };
}
