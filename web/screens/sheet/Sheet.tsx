/**
 * The one modal frame of the program: every sheet (editors, search, sky) is
 * drawn through it, so they all trap focus, close and hand focus back alike.
 */
import { useContext, useId, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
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
}

/**
 * Sheets are drawn inside the main area so the text-size zoom applies to them
 * as to the screen under them; outside the shell (unit tests) the body serves.
 */
function sheetHost(): HTMLElement {
  return document.querySelector<HTMLElement>("main.content") ?? document.body;
}

export function Sheet({ title, children, onClose, className, role = "dialog" }: SheetProps) {
  const ahead = useContext(SheetDrawnAhead);
  const titleId = useId();
  const sheetRef = useRef<HTMLDivElement>(null);
  const backRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // Read while rendering, before a child's autofocus moves the focus in.
  const [opener] = useState(() => (document.activeElement instanceof HTMLElement ? document.activeElement : null));
  // Looked up once the drawing is committed: a sheet drawn together with its
  // screen would otherwise land in the main area that a tab switch replaces.
  const [host, setHost] = useState<HTMLElement | null>(null);
  // One drawn ahead never has a host, so it is never a modal either.
  useLayoutEffect(() => {
    if (!ahead) setHost(sheetHost());
  }, [ahead]);
  const [order] = useState(nextModalOrder);
  const pressedOnBack = useRef(false);
  useRepaintOnShrink(sheetRef, backRef, host !== null);

  useLayoutEffect(() => {
    if (!host) return;
    const removeModal = pushModal({ order, close: () => closeRef.current() });
    const sheet = sheetRef.current;
    if (sheet && !sheet.contains(document.activeElement)) sheet.focus();
    return () => {
      removeModal();
      // Hand the focus back unless it already went somewhere on purpose.
      const focusLeftWithSheet = !document.activeElement || document.activeElement === document.body || sheet?.contains(document.activeElement);
      if (opener?.isConnected && focusLeftWithSheet) opener.focus();
    };
  }, [host, opener, order]);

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
    <div ref={backRef} className="sheet-back" onMouseDown={onBackPress} onClick={onBackClick}>
      <div
        ref={sheetRef}
        className={className ? `sheet ${className}` : "sheet"}
        role={role}
        aria-modal="true"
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
