import { drawnPieces, rowTops, rowsInView } from "./rowWindow";

// Ten rows of 50 px with 10 px between them: row i spans 60i to 60i + 50.
const heights = new Float64Array(10).fill(50);
const tops = rowTops(heights, 10);

describe("the drawn part of a long list", () => {
  it.each([
    ["the top", 0, 130, 0, { first: 0, last: 2 }],
    ["a band inside row 3 alone", 185, 220, 0, { first: 3, last: 3 }],
    ["a band on a gap starts at the next row", 112, 170, 0, { first: 2, last: 2 }],
    ["widened by the overscan, clipped at the ends", 185, 220, 5, { first: 0, last: 8 }],
    ["just past the end, within the overscan's reach", 620, 700, 2, { first: 7, last: 9 }],
    ["just above the list, within the overscan's reach", -100, -50, 2, { first: 0, last: 2 }],
    ["far past the end", 900, 1000, 2, null],
    ["far above the list", -500, -200, 2, null],
  ])("rows in view at %s", (_, top, bottom, overscan, expected) => {
    expect(rowsInView(tops, heights, top, bottom, overscan)).toEqual(expected);
  });

  it("has no rows to draw in an empty list; a list not laid out (every row 0 px) draws its first rows", () => {
    expect(rowsInView(rowTops(new Float64Array(0), 10), new Float64Array(0), 0, 100, 3)).toBeNull();
    const flat = new Float64Array(3);
    expect(rowsInView(rowTops(flat, 0), flat, 0, 768, 8)).toEqual({ first: 0, last: 2 });
  });

  it("stands for the skipped rows with spaces of their height and gaps, merging touching spans", () => {
    expect(drawnPieces(tops, 10, [{ first: 2, last: 3 }, { first: 7, last: 7 }, { first: 4, last: 5 }, null])).toEqual([
      { kind: "space", first: 0, height: 110 },
      { kind: "rows", first: 2, last: 5 },
      { kind: "space", first: 6, height: 50 },
      { kind: "rows", first: 7, last: 7 },
      { kind: "space", first: 8, height: 110 },
    ]);
    // Spans past either end are clipped; drawing everything leaves no space.
    expect(drawnPieces(tops, 10, [{ first: -4, last: 30 }])).toEqual([{ kind: "rows", first: 0, last: 9 }]);
  });

  it("keeps the list's full height: the spaces, rows and gaps add up to it", () => {
    // As flex items: a space, rows 4–6, a space, with a gap between each two.
    const items = drawnPieces(tops, 10, [{ first: 4, last: 6 }]).flatMap((piece) =>
      piece.kind === "space" ? [piece.height] : Array<number>(piece.last - piece.first + 1).fill(50),
    );
    expect(items.reduce((sum, height) => sum + height, 0) + (items.length - 1) * 10).toBe(tops[10]! - 10);
  });
});
