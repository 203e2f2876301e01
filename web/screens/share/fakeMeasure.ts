import type { MeasureContext } from "./shareBlocks";

/** A measuring context in which every code point is `unit` wide, whatever the font. */
export function fakeMeasure(unit = 10): MeasureContext {
  return { font: "", measureText: (text: string) => ({ width: [...text].length * unit }) };
}
