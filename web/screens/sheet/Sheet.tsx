/**
 * The one modal frame of the program: every sheet (editors, search, sky) is
 * drawn through it, so they all trap focus, close and hand focus back alike.
 */
import { useContext, useId, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { mainAreaInSight } from "../mainArea";
import { nextModalOrder, pushModal } from "./modalStack";
import { useRepaintOnShrink } from "./repaintOnShrink";
import { SheetDrawnAhead } from "./sheetDrawnAhead";

export interface SheetProps {
  title: string;
  children: ReactNode;
  /** Escape on the topmost sheet or a click on the backdrop; the owner unmounts the sheet. */
  onClose: () => void;
  /** Added to "sheet", e.g. "search-sheet". */
  className?: string;
  /** "alertdialog" for a question that needs an answer before going on. */
  role?: "dialog" | "alertdialog";
  /**
   * Drawn in place but out of sight, ahead of an open that is likely (see
   * newEventStandby): hidden from sight, pointer, keyboard and screen
   * readers, no modal and no dialog. Once false the sheet opens as any other,
   * with no drawing left to do; its first field takes the focus, as autofocus
   * gives it to a sheet drawn on opening.
   */
  standby?: boolean;
}

/**
 * Sheets are drawn inside the main area so the text-size zoom applies to them
 * as to the screen under them; outside the shell (unit tests) the body serves.
 */
function sheetHost(): HTMLElement {
  return mainAreaInSight() ?? document.body;
}

export function Sheet({ title, children, onClose, className, role = "dialog", standby = false }: SheetProps) {
  const ahead = useContext(SheetDrawnAhead);
  const titleId = useId();
  const sheetRef = useRef<HTMLDivElement>(null);
  const backRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // Read while rendering the open sheet, before a child's autofocus moves the
  // focus in; a sheet on standby reads it when it opens. Its place among
  // open sheets is taken then too.
  const opening = useRef<{ opener: HTMLElement | null; order: number; fromStandby: boolean } | null>(null);
  if (!standby && !opening.current) {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    opening.current = { opener, order: nextModalOrder(), fromStandby: sheetRef.current !== null };
  }
  // Looked up once the drawing is committed: a sheet drawn together with its
  // screen would otherwise land in the main area that a tab switch replaces.
  // A standby is drawn into a screen already in place, at once, so that all of
  // it is drawn in the one pass that may yield to input.
  const [host, setHost] = useState<HTMLElement | null>(() => (standby && !ahead ? sheetHost() : null));
  // One drawn ahead never has a host, so it is never a modal either.
  useLayoutEffect(() => {
    if (!ahead) setHost(sheetHost());
  }, [ahead]);
  const open = host !== null && !standby;
  const pressedOnBack = useRef(false);
  useRepaintOnShrink(sheetRef, backRef, open);

  useLayoutEffect(() => {
    if (!open || !opening.current) return;
    const { opener, order, fromStandby } = opening.current;
    const removeModal = pushModal({ order, close: () => closeRef.current() });
    const sheet = sheetRef.current;
    if (sheet && !sheet.contains(document.activeElement)) (fromStandby ? (tabStops(sheet)[0] ?? sheet) : sheet).focus();
    return () => {
      removeModal();
      // Hand the focus back unless it already went somewhere on purpose.
      const focusLeftWithSheet = !document.activeElement || document.activeElement === document.body || sheet?.contains(document.activeElement);
      if (opener?.isConnected && focusLeftWithSheet) opener.focus();
    };
  }, [open]);

  const onBackPress = (event: MouseEvent) => {
    pressedOnBack.current = event.target === event.currentTarget;
  };
  // A click whose press began inside the sheet (a selection dragged out) is not a backdrop click.
  const onBackClick = (event: MouseEvent) => {
    const both = pressedOnBack.current && event.target === event.currentTarget;
    pressedOnBack.current = false;
    if (both) closeRef.current();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    // A sheet opened from this one sits elsewhere in the page but bubbles through here.
    if (event.key !== "Tab" || !sheetRef.current?.contains(event.target as Node)) return;
    const stops = tabStops(sheetRef.current);
    if (stops.length === 0) {
      event.preventDefault();
      return;
    }
    const first = stops[0]!;
    const last = stops[stops.length - 1]!;
    const active = document.activeElement;
    const atEdge = event.shiftKey ? active === first || active === sheetRef.current : active === last;
    if (atEdge) {
      event.preventDefault();
      (event.shiftKey ? last : first).focus();
    }
  };

  const frame = (
    <div
      ref={backRef}
      className={standby ? "sheet-back sheet-standby" : "sheet-back"}
      aria-hidden={standby || undefined}
      inert={standby}
      onMouseDown={onBackPress}
      onClick={onBackClick}
    >
      <div
        ref={sheetRef}
        className={className ? `sheet ${className}` : "sheet"}
        role={standby ? undefined : role}
        aria-modal={standby ? undefined : "true"}
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <h2 id={titleId} className="sheet-title">
          {title}
        </h2>
        {children}
      </div>
    </div>
  );
  if (ahead) return frame;
  return host && createPortal(frame, host);
}

const TABBABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/** The sheet's keyboard stops in document order, leaving out hidden ones. */
function tabStops(sheet: HTMLElement): HTMLElement[] {
  return [...sheet.querySelectorAll<HTMLElement>(TABBABLE)].filter((element) => element.tabIndex >= 0 && !element.closest("[hidden]"));
}
