/**
 * Which rows of a long list are drawn: the rows in view and a few either
 * side, plus any other span the caller keeps (the focused row's), with
 * spaces of the skipped rows' height between them so the list keeps its
 * full height and every drawn row its place.
 */

/** Rows `first` to `last`, inclusive. */
export interface RowSpan {
  readonly first: number;
  readonly last: number;
}

export type DrawnPiece =
  | { readonly kind: "rows"; readonly first: number; readonly last: number }
  | { readonly kind: "space"; readonly first: number; readonly height: number };

/** Row i's top for every row, and at `count` the list's height plus one gap. */
export function rowTops(heights: Float64Array, gap: number): Float64Array {
  const tops = new Float64Array(heights.length + 1);
  for (let i = 0; i < heights.length; i++) tops[i + 1] = tops[i]! + heights[i]! + gap;
  return tops;
}

/** The first row whose bottom lies below `y` (the last row when none does). */
function firstReaching(tops: Float64Array, heights: Float64Array, y: number): number {
  let low = 0;
  let high = heights.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (tops[middle]! + heights[middle]! <= y) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The rows that overlap `top` to `bottom` of the list, widened by `overscan`
 * rows each side; null for no rows, and for a view beyond the overscan's reach.
 */
export function rowsInView(
  tops: Float64Array,
  heights: Float64Array,
  top: number,
  bottom: number,
  overscan: number,
): RowSpan | null {
  const count = heights.length;
  if (count === 0) return null;
  // A view further from the list than its first (or last) `overscan` rows reach draws none of
  // them: a list far below what is shown costs nothing until scrolling brings it that near.
  const end = tops[count]!;
  if (bottom < 0 && -bottom >= tops[Math.min(overscan, count)]!) return null;
  if (top > end && top - end >= end - tops[Math.max(0, count - overscan)]!) return null;
  const first = firstReaching(tops, heights, Math.max(0, top));
  let last = first;
  while (last + 1 < count && tops[last + 1]! < bottom) last++;
  return { first: Math.max(0, first - overscan), last: Math.min(count - 1, last + overscan) };
}

/**
 * The drawn rows and the spaces between them, in list order. Spans may
 * overlap or touch (they are merged) and may reach past the list (they are clipped).
 */
export function drawnPieces(tops: Float64Array, gap: number, spans: readonly (RowSpan | null)[]): DrawnPiece[] {
  const count = tops.length - 1;
  const merged: { first: number; last: number }[] = [];
  const clipped = spans
    .filter((span): span is RowSpan => span !== null)
    .map((span) => ({ first: Math.max(0, span.first), last: Math.min(count - 1, span.last) }))
    .filter((span) => span.first <= span.last)
    .sort((a, b) => a.first - b.first);
  for (const span of clipped) {
    const previous = merged.at(-1);
    if (previous && span.first <= previous.last + 1) previous.last = Math.max(previous.last, span.last);
    else merged.push({ ...span });
  }
  // A space stands for rows first…last as one flex item: their heights and the gaps between them.
  const space = (first: number, last: number): DrawnPiece => ({ kind: "space", first, height: tops[last + 1]! - tops[first]! - gap });
  const pieces: DrawnPiece[] = [];
  let next = 0;
  for (const span of merged) {
    if (span.first > next) pieces.push(space(next, span.first - 1));
    pieces.push({ kind: "rows", first: span.first, last: span.last });
    next = span.last + 1;
  }
  if (next < count && merged.length > 0) pieces.push(space(next, count - 1));
  return pieces;
}
