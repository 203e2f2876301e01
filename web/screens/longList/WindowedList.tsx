/**
 * A list drawn in part: only the rows in view and a few either side are in
 * the page, the rest stand as spaces of their height, so a list of tens of
 * thousands of rows opens and scrolls as fast as a short one. The focused row
 * stays drawn wherever the list is scrolled, Tab and Shift+Tab reach every row
 * in order (the rows around the focused one are drawn ahead of it, and the
 * first and last rows are always drawn, so focus entering the list from
 * either side lands on its end), and each row tells assistive technology its
 * place in the whole list. Several such lists may share one scroller.
 */
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type FocusEvent, type ReactNode } from "react";
import { drawnPieces, rowTops, rowsInView, type RowSpan } from "./rowWindow";
import { rectScale, scrollParent, visibleBand } from "./visibleBand";

/** Rows drawn beyond each edge of the view, and either side of the focused row. */
const OVERSCAN = 8;
/**
 * A measured height replaces the known one only when they differ by more than
 * this. Far down a long list the engine's rectangles are rounded (an eighth of
 * a pixel and worse), while a row that really changed grew or shrank by a
 * line of text; the first measurement of a row kind, near the top, stays
 * exact, so a space lays out as the rows it stands for and the rows after it
 * fall on the same pixels as when every row was drawn.
 */
const MEASURING_NOISE = 0.5;

export interface WindowedListProps<Row> {
  /** The list element's class; its row gap (if any) is read from its style. */
  readonly className: string;
  /** How many rows the list has; a new value (or a new `rowAt`) is a new list. */
  readonly count: number;
  /** Row `index`, asked only for drawn rows. */
  readonly rowAt: (index: number) => Row;
  /** A key for the row that stays with it while the list is the same. */
  readonly keyOf: (row: Row, index: number) => string;
  /** The row's content, drawn inside its list item. */
  readonly renderRow: (row: Row, index: number) => ReactNode;
  /** A row's height in CSS pixels before any row was measured. */
  readonly firstEstimate: number;
  /**
   * The list begins near the top of its view (a screen's own list): its first
   * rows are drawn with the list, before its place is measured, instead of a
   * drawing later.
   */
  readonly startsInView?: boolean;
}

/** What the list knows of its rows' heights, in the list's own CSS pixels. */
interface Heights {
  readonly values: Float64Array;
  estimate: number | null;
  gap: number;
  /** The list's width and zoom the heights were measured at; rows wrap anew when either changes. */
  measuredAt: string;
}

const newHeights = (count: number, estimate: number, measured: boolean, gap: number): Heights => ({
  values: new Float64Array(count).fill(estimate),
  estimate: measured ? estimate : null,
  gap,
  measuredAt: "",
});

export function WindowedList<Row>({ className, count, rowAt, keyOf, renderRow, firstEstimate, startsInView = false }: WindowedListProps<Row>) {
  const listRef = useRef<HTMLUListElement>(null);
  // Measured heights belong to one list; a new list starts from the last one's typical row.
  const heightsRef = useRef<{ rowAt: (index: number) => Row; heights: Heights } | null>(null);
  if (heightsRef.current?.rowAt !== rowAt || heightsRef.current.heights.values.length !== count) {
    const previous = heightsRef.current?.heights;
    const estimate = previous?.estimate ?? null;
    heightsRef.current = { rowAt, heights: newHeights(count, estimate ?? firstEstimate, estimate !== null, previous?.gap ?? 0) };
  }
  const heights = heightsRef.current.heights;
  // Bumped when a measurement changed a height, so the tops are summed again.
  const [measuredVersion, setMeasuredVersion] = useState(0);
  const tops = useMemo(() => rowTops(heights.values, heights.gap), [heights, measuredVersion]);

  // The band of the list in view, in the list's pixels; none until the list is in the page and
  // measured (before the first paint), so a list below the view draws no rows it would drop at once.
  const [band, setBand] = useState<{ top: number; bottom: number } | null>(null);
  // Until then a list that begins near the top of its view takes the view's height from its top.
  const shownBand = band ?? (startsInView ? { top: 0, bottom: window.innerHeight } : null);
  // The focused row of this list; a new list has none.
  const [focus, setFocus] = useState<{ readonly heights: Heights; readonly index: number } | null>(null);
  const focused = focus?.heights === heights ? focus.index : null;

  const inView = shownBand && rowsInView(tops, heights.values, shownBand.top, shownBand.bottom, OVERSCAN);
  const aroundFocus: RowSpan | null =
    focused !== null && focused < count ? { first: focused - OVERSCAN, last: focused + OVERSCAN } : null;
  const ends: RowSpan[] = count > 0 ? [{ first: 0, last: 0 }, { first: count - 1, last: count - 1 }] : [];
  const pieces = drawnPieces(tops, heights.gap, [inView, aroundFocus, ...ends]);

  const inViewRef = useRef(inView);
  inViewRef.current = inView;
  const topsRef = useRef(tops);
  topsRef.current = tops;
  // Found once the list is in the page; the page itself scrolls when there is none.
  const scrollerRef = useRef<HTMLElement | null>(null);
  // Taken again after each drawing: the text size (a zoom) may have changed.
  const scaleRef = useRef(1);

  /** Follows the view over rows at `tops`; draws again only when the rows in view change. */
  const followAt = useCallback((tops: Float64Array) => {
    const list = listRef.current;
    if (!list) return;
    const next = visibleBand(list, scrollerRef.current, scaleRef.current);
    const span = rowsInView(tops, heightsRef.current!.heights.values, next.top, next.bottom, OVERSCAN);
    const current = inViewRef.current;
    if (span?.first !== current?.first || span?.last !== current?.last) setBand(next);
  }, []);
  const follow = useCallback(() => followAt(topsRef.current), [followAt]);

  // Scrolling and resizing move the view (registered first: the measuring below reads the scroller).
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const scroller = scrollParent(list);
    scrollerRef.current = scroller;
    const target: HTMLElement | Window = scroller ?? window;
    target.addEventListener("scroll", follow, { passive: true });
    window.addEventListener("resize", follow);
    const resized = new ResizeObserver(follow);
    if (scroller) resized.observe(scroller);
    // A new width may wrap the rows anew: drawing again measures them.
    let width = list.clientWidth;
    const rewrapped = new ResizeObserver(() => {
      if (list.clientWidth === width) return;
      width = list.clientWidth;
      setMeasuredVersion((v) => v + 1);
    });
    rewrapped.observe(list);
    return () => {
      target.removeEventListener("scroll", follow);
      window.removeEventListener("resize", follow);
      resized.disconnect();
      rewrapped.disconnect();
    };
  }, [follow]);

  // After each drawing: measure the drawn rows, and the view once heights are known.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const scale = rectScale(list);
    scaleRef.current = scale;
    const measuredAt = `${list.clientWidth}/${scale}`;
    if (heights.measuredAt !== measuredAt) {
      // A new width or text size: every height is unknown again, estimated from the first row drawn.
      if (heights.measuredAt !== "") heights.estimate = null;
      heights.measuredAt = measuredAt;
    }
    const drawn = list.querySelectorAll<HTMLLIElement>(":scope > li[data-row]");
    let changed = false;
    const gap = Number.parseFloat(getComputedStyle(list).rowGap) || 0;
    if (gap !== heights.gap) {
      heights.gap = gap;
      changed = true;
    }
    for (const item of drawn) {
      const index = Number(item.dataset.row);
      const height = item.getBoundingClientRect().height / scale;
      if (heights.estimate === null) {
        heights.estimate = height;
        heights.values.fill(height);
        changed = true;
      }
      if (Math.abs(heights.values[index]! - height) > MEASURING_NOISE) {
        heights.values[index] = height;
        changed = true;
      }
    }
    if (!changed) {
      follow();
      return;
    }
    // The next drawing has the new heights and the rows they bring into view, in one pass.
    setMeasuredVersion((v) => v + 1);
    followAt(rowTops(heights.values, heights.gap));
  });

  const onFocus = (event: FocusEvent<HTMLUListElement>) => {
    const row = (event.target as HTMLElement).closest<HTMLLIElement>("li[data-row]");
    if (row) setFocus({ heights: heightsRef.current!.heights, index: Number(row.dataset.row) });
  };

  return (
    <ul className={className} ref={listRef} onFocus={onFocus}>
      {/* One flat list of keyed items: a row keeps its element (and its focus) as spaces come and go around it. */}
      {pieces.flatMap((piece) =>
        piece.kind === "space"
          ? [<li key={`space${piece.first}`} aria-hidden="true" style={{ ...SPACE_STYLE, height: piece.height }} />]
          : Array.from({ length: piece.last - piece.first + 1 }, (_, i) => {
              const index = piece.first + i;
              const row = rowAt(index);
              return (
                <li key={keyOf(row, index)} data-row={index} aria-setsize={count} aria-posinset={index + 1}>
                  {renderRow(row, index)}
                </li>
              );
            }),
      )}
    </ul>
  );
}

/** A space is exactly its height, whatever the list's own items are styled with. */
const SPACE_STYLE = { minHeight: 0, margin: 0, padding: 0, border: 0 } as const;
