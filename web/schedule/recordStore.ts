/**
 * A list of records of one kind, kept in local storage as one JSON array and
 * held as one current value on the shared store. Callers hand `set` a whole
 * new list; the store stamps `_mtime` on every record whose content changed,
 * which is what sync compares.
 */
import { isJsonObject } from "../shared/isJsonObject";
import { createStore, useStore, type Store } from "../shared/store";

/** What every stored record has: an id and, once stored, its change time. */
export interface StoredRecord {
  readonly id: string;
  readonly _mtime?: number;
}

export interface RecordStore<T extends StoredRecord> {
  /** The current list. */
  get(): readonly T[];
  /** The current list for a component, drawn again after every successful `set`. */
  use(): readonly T[];
  /** Adds a listener, called once (no arguments) after every successful `set`; returns the removal. */
  subscribe(listener: () => void): () => void;
  /**
   * Stamps changed records with `now`, writes the whole list, makes it current
   * and tells every listener. A failed write answers false and changes nothing.
   * Records whose ids are in `keepStamps` keep the change time they carry
   * (an import restores a record as it was changed, not as it was read).
   */
  set(list: readonly T[], now?: number, keepStamps?: ReadonlySet<string>): boolean;
  /**
   * True when some of the stored text could not be read at load, so the list
   * lacks records the user had. Sync must not take their absence for deletions.
   */
  readonly degraded: boolean;
  /**
   * Makes ahead, until `timeLeft` says stop, the stored text of current
   * records whose text a write would have to make, then the list's; true
   * once none is left.
   */
  prepareWrite(timeLeft: () => boolean): boolean;
}

/** A record's JSON text without `_mtime`, every other field in the order the record holds it. */
export function recordFingerprint(record: StoredRecord): string {
  const { _mtime, ...content } = record;
  return JSON.stringify(content);
}

/**
 * Each record's JSON text, made once per record object: records are replaced,
 * never changed in place, so a write joins the texts it already has and makes
 * only the changed records' texts.
 */
const recordTexts = new WeakMap<StoredRecord, string>();

function recordText(record: StoredRecord): string {
  let text = recordTexts.get(record);
  if (text === undefined) {
    text = JSON.stringify(record);
    recordTexts.set(record, text);
  }
  return text;
}

/** The list's JSON text: what `JSON.stringify(list)` makes, from each record's kept text. */
export function storedListText(list: readonly StoredRecord[]): string {
  const texts = new Array<string>(list.length);
  for (let i = 0; i < list.length; i++) texts[i] = recordText(list[i]!);
  return `[${texts.join(",")}]`;
}

/** The stored text of `list`, `list` being `base.list` with records added at its end; null otherwise. */
function appendedText(base: WrittenText, list: readonly StoredRecord[]): string | null {
  const before = base.list;
  if (list.length < before.length) return null;
  for (let i = 0; i < before.length; i++) if (list[i] !== before[i]) return null;
  if (list.length === before.length) return base.text;
  const added = storedListText(list.slice(before.length)).slice(1, -1);
  return before.length === 0 ? `[${added}]` : `${base.text.slice(0, -1)},${added}]`;
}

/** A list and its stored text. */
interface WrittenText {
  readonly list: readonly StoredRecord[];
  readonly text: string;
}

/** Where the last stored text that could not be read in full is copied before it is overwritten. */
export const unreadableKey = (key: string) => `${key}.unreadable`;

interface LoadedList<T> {
  readonly list: readonly T[];
  /** The stored text, when any of it could not be read. */
  readonly unreadableText: string | null;
}

/**
 * Reads one stored record into the store's shape, mending what it can; null
 * when the record cannot be read. Ids are upper-cased afterwards.
 */
export type RecordReader<T extends StoredRecord> = (stored: unknown) => T | null;

/** The reader of a store that knows no more of its records than their ids. */
const readAnyRecord = <T extends StoredRecord>(value: unknown): T | null =>
  isJsonObject(value) && typeof value.id === "string" ? (value as unknown as T) : null;

/**
 * Reads the stored list record by record: every readable record is kept, ids
 * are upper-cased (other fields keep their order), and of records whose ids
 * now coincide the one with the later `_mtime` stays (the later one on a tie).
 */
function readStoredList<T extends StoredRecord>(text: string | null, readRecord: RecordReader<T>): LoadedList<T> {
  if (text === null || text === "") return { list: [], unreadableText: null };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { list: [], unreadableText: text };
  }
  if (!Array.isArray(parsed)) return { list: [], unreadableText: text };

  // Ids rarely coincide: the list is built in one pass, and only a coinciding id
  // sends the read to the slower way that keeps the later record in its place.
  const list: T[] = [];
  const ids = new Set<string>();
  let unreadable = false;
  for (let position = 0; position < parsed.length; position++) {
    const read = readRecord(parsed[position]);
    if (read === null) {
      unreadable = true;
      continue;
    }
    const record = withUpperCaseId(read);
    if (ids.has(record.id)) return keepLaterOfCoinciding(text, parsed, readRecord);
    ids.add(record.id);
    list.push(record);
  }
  return { list, unreadableText: unreadable ? text : null };
}

const withUpperCaseId = <T extends StoredRecord>(read: T): T => {
  const id = read.id.toUpperCase();
  return id === read.id ? read : { ...read, id };
};

/** `readStoredList` where ids coincide: of those, the record with the later `_mtime` (the later one on a tie) stays, in its own place. */
function keepLaterOfCoinciding<T extends StoredRecord>(text: string, parsed: readonly unknown[], readRecord: RecordReader<T>): LoadedList<T> {
  const kept = new Map<string, { record: T; position: number }>();
  let unreadable = false;
  parsed.forEach((value: unknown, position) => {
    const read = readRecord(value);
    if (read === null) {
      unreadable = true;
      return;
    }
    const record = withUpperCaseId(read);
    const earlier = kept.get(record.id);
    if (!earlier || (record._mtime ?? -Infinity) >= (earlier.record._mtime ?? -Infinity)) {
      kept.set(record.id, { record, position });
    }
  });
  const list = [...kept.values()].sort((a, b) => a.position - b.position).map((entry) => entry.record);
  return { list, unreadableText: unreadable ? text : null };
}

/** The stored text; undefined when storage could not be read at all. */
function readStorage(key: string): string | null | undefined {
  try {
    return localStorage.getItem(key);
  } catch {
    return undefined;
  }
}

/** Stamps every record that is new, lacks `_mtime`, or differs in content from the current one of its id. */
function stamp<T extends StoredRecord>(current: readonly T[], next: readonly T[], now: number, keep?: ReadonlySet<string>): T[] {
  let byId: Map<string, T> | null = null;
  // A list handed back keeps most records where they were (an edit, an addition at the end):
  // those are found in place, and the map of every id is made only for the others.
  const earlierOf = (record: T, index: number) => {
    const inPlace = current[index];
    if (inPlace?.id === record.id) return inPlace;
    byId ??= new Map(current.map((earlier) => [earlier.id, earlier]));
    return byId.get(record.id);
  };
  const unchanged = (record: T, index: number) => {
    const earlier = earlierOf(record, index);
    // A list handed back holds mostly the very records it was given: only the others are compared.
    return earlier === record || (earlier !== undefined && recordFingerprint(earlier) === recordFingerprint(record));
  };
  // A plain loop, the records handed back as they were taken first: a save runs
  // it once over thousands of records, before its code is compiled.
  const stamped = new Array<T>(next.length);
  for (let index = 0; index < next.length; index++) {
    const record = next[index]!;
    stamped[index] =
      record._mtime !== undefined && (record === current[index] || keep?.has(record.id) || unchanged(record, index))
        ? record
        : // An existing _mtime keeps its place; a missing one is added last.
          { ...record, _mtime: now };
  }
  return stamped;
}

/**
 * The store of the list under `key`, read from storage once, at its first
 * use, each record through the reader `readerAtLoad` makes then; a record it
 * refuses counts as unreadable. Reading is left to the first use so that the page can send off
 * the requests of its first view before it spends time on the records.
 */
export function createRecordStore<T extends StoredRecord>(
  key: string,
  readerAtLoad: () => RecordReader<T> = () => readAnyRecord,
): RecordStore<T> {
  // Copied aside before the first write replaces it; cleared once the copy is made.
  let pendingCopy: string | null = null;
  let written = false;
  let degraded = false;
  // The text of the last list written or prepared: a save that adds records
  // (a new event) writes it with their texts added, instead of joining every
  // record's text again.
  let lastText: WrittenText | null = null;

  const persist = (list: readonly T[]) => {
    written = false;
    if (pendingCopy !== null) {
      localStorage.setItem(unreadableKey(key), pendingCopy);
      pendingCopy = null;
    }
    const text = (lastText && appendedText(lastText, list)) ?? storedListText(list);
    localStorage.setItem(key, text);
    lastText = { list, text };
    written = true;
  };

  let loaded: Store<readonly T[]> | null = null;
  const store = (): Store<readonly T[]> => {
    if (loaded === null) {
      const stored = readStorage(key);
      const read = readStoredList<T>(stored ?? null, readerAtLoad());
      pendingCopy = read.unreadableText;
      // Unreadable storage may still hold records: nothing here says they were deleted.
      degraded = stored === undefined || read.unreadableText !== null;
      loaded = createStore<readonly T[]>(read.list, persist);
    }
    return loaded;
  };
  // One object for every component's subscription, whether or not the list has been read yet.
  const shared: Store<readonly T[]> = {
    get: () => store().get(),
    subscribe: (listener) => store().subscribe(listener),
    set: (list) => store().set(list),
  };
  const { get, subscribe } = shared;

  return {
    get,
    use: () => useStore(shared),
    subscribe,
    set(list, now = Date.now(), keepStamps) {
      const current = store();
      try {
        current.set(stamp(current.get(), list, now, keepStamps));
        return true;
      } catch (error) {
        // Only a failed write answers false; a listener's own fault is not hidden.
        if (written) throw error;
        return false;
      }
    },
    get degraded() {
      store();
      return degraded;
    },
    prepareWrite(timeLeft) {
      const list = get();
      if (lastText?.list === list) return true;
      for (const record of list) {
        if (recordTexts.has(record)) continue;
        if (!timeLeft()) return false;
        recordText(record);
      }
      // Joining the texts takes a few milliseconds at most, at any number of records.
      if (!timeLeft()) return false;
      lastText = { list, text: storedListText(list) };
      return true;
    },
  };
}
