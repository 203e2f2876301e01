/**
 * Decoding of the compact day records of a pack's year files. Every text in a
 * record is an index into the pack's string table.
 */
import type { AlmanacDay, AlmanacItem, DoubleHour } from "./almanacDay";

/** An item as JSON: [text, provenance, sources, termKey, kind, flags]. */
export type CompactItem = readonly [
  text: number,
  provenance: number | null,
  sources: readonly number[],
  termKey: number | null,
  kind: number,
  flags?: number,
];

/** One day as a year file stores it (the field meanings are those of `AlmanacDay`). */
export interface CompactDayRecord {
  readonly h: readonly [number, number, number];
  readonly as?: readonly CompactItem[];
  readonly mc?: number;
  readonly ta?: readonly [position: number, text: number];
  readonly g: CompactItem;
  readonly gt?: number;
  readonly rg?: number;
  readonly c: CompactItem;
  readonly o?: CompactItem;
  readonly y?: readonly CompactItem[];
  readonly j?: readonly CompactItem[];
  readonly hr: readonly (readonly [branch: number, flag: number])[];
  readonly hi?: readonly CompactItem[];
  readonly ad?: readonly CompactItem[];
  readonly sp?: readonly CompactItem[];
  readonly lt?: number;
  readonly ln?: readonly number[];
  readonly vn?: number;
  readonly dc?: number;
  readonly pf?: number;
  readonly gc: readonly number[];
  readonly gk?: number;
  readonly gb?: number;
}

const EDITORIAL_TRANSLATION = 1;
const UNCERTAIN_TRANSLATION = 2;

/** A required text: an index outside the table gives the empty text. */
export function stringAt(strings: readonly string[], index: number): string {
  return strings[index] ?? "";
}

/** An optional text: none for an absent or negative index. */
export function optionalStringAt(strings: readonly string[], index: number | null | undefined): string | null {
  return index === null || index === undefined || index < 0 ? null : stringAt(strings, index);
}

function malformed(field: string): never {
  throw new Error(`day record: malformed ${field}`);
}

const isAbsent = (value: unknown) => value === undefined || value === null;

function integer(value: unknown, field: string): number {
  return Number.isInteger(value) ? (value as number) : malformed(field);
}

function optionalInteger(value: unknown, field: string): number | null {
  return isAbsent(value) ? null : integer(value, field);
}

function array(value: unknown, field: string): readonly unknown[] {
  return Array.isArray(value) ? value : malformed(field);
}

/** A list field: absent gives an empty list. */
function list<T>(value: unknown, field: string, each: (entry: unknown, field: string) => T): T[] {
  return isAbsent(value) ? [] : array(value, field).map((entry, i) => each(entry, `${field}[${i}]`));
}

export function decodeItem(strings: readonly string[], value: unknown, field = "item"): AlmanacItem {
  const [text, provenance, sources, termKey, kind, flags] = array(value, field);
  const bits = optionalInteger(flags, `${field} flags`) ?? 0;
  return {
    text: stringAt(strings, integer(text, `${field} text`)),
    provenance: optionalStringAt(strings, optionalInteger(provenance, `${field} provenance`)),
    sources: array(sources, `${field} sources`).map((s) => stringAt(strings, integer(s, `${field} sources`))),
    termKey: optionalStringAt(strings, optionalInteger(termKey, `${field} termKey`)),
    kind: stringAt(strings, integer(kind, `${field} kind`)),
    editorialTranslation: (bits & EDITORIAL_TRANSLATION) !== 0,
    uncertainTranslation: (bits & UNCERTAIN_TRANSLATION) !== 0,
  };
}

/** Decodes one record; a required field that is absent or malformed throws. */
export function decodeDayRecord(strings: readonly string[], value: unknown): AlmanacDay {
  if (typeof value !== "object" || value === null || Array.isArray(value)) malformed("record");
  const r = value as Readonly<Record<string, unknown>>;
  const text = (v: unknown, field: string) => stringAt(strings, integer(v, field));
  const textOrEmpty = (v: unknown, field: string) => (isAbsent(v) ? "" : text(v, field));
  const optionalText = (v: unknown, field: string) => optionalStringAt(strings, optionalInteger(v, field));
  const item = (v: unknown, field: string) => decodeItem(strings, v, field);
  const items = (v: unknown, field: string) => list(v, field, item);

  const headers = array(r.h, "h");
  const termWithoutMoment = isAbsent(r.ta) ? null : array(r.ta, "ta");
  const hour = (entry: unknown, field: string): DoubleHour => {
    const [branch, flag] = array(entry, field);
    return { branch: text(branch, field), auspicious: flag === 1 };
  };

  return {
    headers: { iso: text(headers[0], "h"), us: text(headers[1], "h"), hidden: text(headers[2], "h") },
    astronomical: items(r.as, "as"),
    monthCommandIndex: optionalInteger(r.mc, "mc"),
    termWithoutMoment: termWithoutMoment && {
      index: integer(termWithoutMoment[0], "ta"),
      text: text(termWithoutMoment[1], "ta"),
    },
    grade: item(r.g, "g"),
    tier: textOrEmpty(r.gt, "gt"),
    rawGrade: optionalText(r.rg, "rg"),
    clash: item(r.c, "c"),
    officer: isAbsent(r.o) ? null : item(r.o, "o"),
    yi: items(r.y, "y"),
    ji: items(r.j, "j"),
    hours: array(r.hr, "hr").map((entry, i) => hour(entry, `hr[${i}]`)),
    hourItems: items(r.hi, "hi"),
    advanced: items(r.ad, "ad"),
    spirits: items(r.sp, "sp"),
    localTitle: optionalText(r.lt, "lt"),
    localNotes: list(r.ln, "ln", text),
    verificationNote: textOrEmpty(r.vn, "vn"),
    disclaimer: textOrEmpty(r.dc, "dc"),
    provenanceFooter: optionalText(r.pf, "pf"),
    grid: array(r.gc, "gc").map((index, i) => optionalStringAt(strings, integer(index, `gc[${i}]`))),
    gridIsTerm: optionalInteger(r.gk, "gk") ?? 0,
    gridBadge: optionalText(r.gb, "gb"),
  };
}
