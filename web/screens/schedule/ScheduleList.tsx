/**
 * The schedule list, drawn in part: only the rows in view and a few either
 * side are in the page, the rest stand as spaces of their height, so a list
 * of tens of thousands of rows opens and scrolls as fast as a short one. The
 * focused row stays drawn wherever the list is scrolled, Tab and Shift+Tab
 * reach every row in order (the rows around the focused one are drawn ahead
 * of it), and each row tells assistive technology its place in the whole list.
 */
import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState, type FocusEvent } from "react";
import type { ScheduleEntry, ScheduleTarget } from "../../schedule/scheduleList";
import { formatDateWithWeekday } from "../../schedule/formatDateWithWeekday";
import type { UiLanguage } from "../../settings/languages";
import { drawnPieces, rowTops, rowsInView, type RowSpan } from "./rowWindow";
import { rectScale, scrollParent, visibleBand } from "./visibleBand";

/** Rows drawn beyond each edge of the view, and either side of the focused row. */
const OVERSCAN = 8;
/** A row's height before any row was measured (one line of title, one of detail). */
const FIRST_ESTIMATE = 64;
/**
 * A measured height replaces the known one only when they differ by more than
 * this. Far down a long list the engine's rectangles are rounded (an eighth of
 * a pixel and worse), while a row that really changed grew or shrank by a
 * line of text; the first measurement of a row kind, near the top, stays
 * exact, so a space lays out as the rows it stands for and the rows after it
 * fall on the same pixels as when every row was drawn.
 */
const MEASURING_NOISE = 0.5;

export interface ScheduleListProps {
  readonly language: UiLanguage;
  /** How many rows the list has; a new value (or a new `entryAt`) is a new list. */
  readonly count: number;
  /** The entry of row `index`, asked only for drawn rows. */
  readonly entryAt: (index: number) => ScheduleEntry;
  readonly onOpen: (target: ScheduleTarget) => void;
}

/** What the list knows of its rows' heights, in the list's own CSS pixels. */
interface Heights {
  readonly values: Float64Array;
  estimate: number | null;
  gap: number;
  /** The list's width and zoom the heights were measured at; rows wrap anew when either changes. */
  measuredAt: string;
}

const newHeights = (count: number, estimate: number | null, gap: number): Heights => ({
  values: new Float64Array(count).fill(estimate ?? FIRST_ESTIMATE),
  estimate,
  gap,
  measuredAt: "",
});

export function ScheduleList({ language, count, entryAt, onOpen }: ScheduleListProps) {
  const listRef = useRef<HTMLUListElement>(null);
  // Measured heights belong to one list; a new list starts from the last one's typical row.
  const heightsRef = useRef<{ entryAt: ScheduleListProps["entryAt"]; heights: Heights } | null>(null);
  if (heightsRef.current?.entryAt !== entryAt || heightsRef.current.heights.values.length !== count) {
    const previous = heightsRef.current?.heights;
    heightsRef.current = { entryAt, heights: newHeights(count, previous?.estimate ?? null, previous?.gap ?? 0) };
  }
  const heights = heightsRef.current.heights;
  // Bumped when a measurement changed a height, so the tops are summed again.
  const [measuredVersion, setMeasuredVersion] = useState(0);
  const tops = useMemo(() => rowTops(heights.values, heights.gap), [heights, measuredVersion]);

  // The band of the list in view, in the list's pixels; the window's height until it is measured.
  const [band, setBand] = useState<{ top: number; bottom: number }>(() => ({ top: 0, bottom: window.innerHeight }));
  const [focused, setFocused] = useState<number | null>(null);

  const inView = rowsInView(tops, heights.values, band.top, band.bottom, OVERSCAN);
  const aroundFocus: RowSpan | null =
    focused !== null && focused < count ? { first: focused - OVERSCAN, last: focused + OVERSCAN } : null;
  const pieces = drawnPieces(tops, heights.gap, [inView, aroundFocus]);

  const inViewRef = useRef(inView);
  inViewRef.current = inView;
  const topsRef = useRef(tops);
  topsRef.current = tops;
  // Found once the list is in the page; the page itself scrolls when there is none.
  const scrollerRef = useRef<HTMLElement | null>(null);
  // Taken again after each drawing: the text size (a zoom) may have changed.
  const scaleRef = useRef(1);

  /** Follows the view; draws again only when the rows in view change. */
  const follow = useCallback(() => {
    const list = listRef.current;
    if (!list) return;
    const next = visibleBand(list, scrollerRef.current, scaleRef.current);
    const span = rowsInView(topsRef.current, heightsRef.current!.heights.values, next.top, next.bottom, OVERSCAN);
    const current = inViewRef.current;
    if (span?.first !== current?.first || span?.last !== current?.last) setBand(next);
  }, []);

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
    if (changed) setMeasuredVersion((v) => v + 1);
    else follow();
  });

  const onFocus = (event: FocusEvent<HTMLUListElement>) => {
    const row = (event.target as HTMLElement).closest<HTMLLIElement>("li[data-row]");
    if (row) setFocused(Number(row.dataset.row));
  };

  return (
    <ul className="sched-list" ref={listRef} onFocus={onFocus}>
      {/* One flat list of keyed items: a row keeps its element (and its focus) as spaces come and go around it. */}
      {pieces.flatMap((piece) =>
        piece.kind === "space"
          ? [<li key={`space${piece.first}`} aria-hidden="true" style={{ height: piece.height }} />]
          : Array.from({ length: piece.last - piece.first + 1 }, (_, i) => {
              const index = piece.first + i;
              const entry = entryAt(index);
              return (
                <li key={entry.key} data-row={index} aria-setsize={count} aria-posinset={index + 1}>
                  <ScheduleRow entry={entry} language={language} onOpen={onOpen} />
                </li>
              );
            }),
      )}
    </ul>
  );
}

interface ScheduleRowProps {
  readonly entry: ScheduleEntry;
  readonly language: UiLanguage;
  readonly onOpen: (target: ScheduleTarget) => void;
}

const ScheduleRow = memo(function ScheduleRow({ entry, language, onOpen }: ScheduleRowProps) {
  return (
    <button type="button" className="sched-row" onClick={() => onOpen(entry.opens)}>
      <span className={entry.isReminder ? "dot dot-r" : "dot"} aria-hidden="true" />
      <span className="sched-main">
        <b>{entry.title}</b>
        {entry.subLine && <small>{entry.subLine}</small>}
      </span>
      <span className="sched-date">{entry.date ? formatDateWithWeekday(language, entry.date) : "—"}</span>
    </button>
  );
});
