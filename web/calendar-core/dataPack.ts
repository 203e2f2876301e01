/**
 * One opened almanac pack: its string table and one file of compact day
 * records per Gregorian year, read through a pack-file source.
 */
import type { UiLanguage } from "../words/languages";
import type { RegionKey } from "../words/valueLists";
import type { AlmanacDay, AlmanacItem, SolarTermDay } from "./almanacDay";
import { decodeDayRecord, decodeItem, optionalStringAt, stringAt } from "./compactDayRecord";
import { INDEX_PATH, coversYear, indexedPack } from "./dataPackIndex";
import { isJsonObject } from "../shared/isJsonObject";
import { formatDayKey } from "./dayKey";
import { gunzipJson } from "./gunzipJson";

/** Where a pack's files come from: the file's bytes at a path of the data-pack folder. */
export interface PackFileSource {
  get(path: string): Promise<ArrayBuffer>;
  /**
   * The file as `decode` reads it; `decode` rejects bytes it cannot read, and
   * a source that keeps files keeps only those that decoded.
   */
  getDecoded<T>(path: string, decode: (bytes: ArrayBuffer) => Promise<T>): Promise<T>;
}

/** A source that only reads: every file decoded as it comes. */
export function readOnlyPackFileSource(get: (path: string) => Promise<ArrayBuffer>): PackFileSource {
  return { get, getDecoded: async (path, decode) => decode(await get(path)) };
}

/** A parsed year file: "MM-DD" → compact day record. */
export type YearFile = Readonly<Record<string, unknown>>;

/** Bit of `gk` and entry of `gc` for the grid variant that shows solar-term names only. */
const SOLAR_TERM_VARIANT = 2;

const pad2 = (n: number) => String(n).padStart(2, "0");

/** A pack's string table in the data-pack folder. */
export const packStringsPath = (packName: string) => `${packName}/strings.json.gz`;

/** A pack's file of day records for one year ("tw/years/2025.json.gz"). */
export const packYearPath = (packName: string, year: number) =>
  `${packName}/years/${String(year).padStart(4, "0")}.json.gz`;

/** A pack's string table: a list of texts. */
export async function decodePackStrings(bytes: ArrayBuffer): Promise<readonly string[]> {
  const strings = await gunzipJson(bytes);
  if (!Array.isArray(strings) || !strings.every((s) => typeof s === "string")) {
    throw new Error("the string table is not a list of texts");
  }
  return strings;
}

/** A year file: an object of day records. */
export async function decodeYearFile(bytes: ArrayBuffer): Promise<YearFile> {
  const file = await gunzipJson(bytes);
  if (!isJsonObject(file)) throw new Error("the year file is not an object");
  return file;
}

function loadYearFile(src: PackFileSource, packName: string, year: number): Promise<YearFile> {
  return src.getDecoded(packYearPath(packName, year), decodeYearFile).catch((error: unknown) => {
    throw new Error(`pack ${packName}, ${year}: ${error instanceof Error ? error.message : String(error)}`);
  });
}

/** How many decoded days `loadedDay` keeps: a year view's worth of grids and then some. */
const DRAWN_DAYS_KEPT = 512;

/** How long a failed year load is shared before a request tries again. */
export const YEAR_RETRY_MS = 30_000;

export class DataPack {
  /** The pending or finished load of each year's file. */
  readonly years = new Map<number, Promise<YearFile>>();
  /** When each failed load failed: it is tried again once it is this old, or at `retryFailedYears`. */
  private readonly failedAt = new Map<number, number>();
  /** Each year file whose load has succeeded, for readers that must not wait a turn. */
  private readonly loadedYears = new Map<number, YearFile>();
  /** The days `loadedDay` decoded last, oldest first: a screen drawn again finds its days decoded. */
  private readonly drawnDays = new Map<string, AlmanacDay | null>();

  private constructor(
    readonly src: PackFileSource,
    readonly name: string,
    readonly first: number,
    readonly last: number,
    readonly strings: readonly string[],
  ) {}

  /**
   * Opens the pack that the index names for a language and region, with its
   * string table. The `years` a screen is about to show load beside the table
   * rather than after it: a year file decodes without it.
   */
  static async open(src: PackFileSource, language: UiLanguage, region: RegionKey, years: readonly number[] = []): Promise<DataPack> {
    const indexed = indexedPack(await src.get(INDEX_PATH), language, region);
    const { name, first, last } = indexed;
    const early = years.filter((year) => coversYear(indexed, year)).map((year) => ({ year, load: loadYearFile(src, name, year) }));
    // Read by `year` once the pack is open; quiet until then, should the table fail first.
    for (const { load } of early) load.catch(() => undefined);
    const strings = await src.getDecoded(packStringsPath(name), decodePackStrings).catch((error: unknown) => {
      throw new Error(`pack ${name}: ${error instanceof Error ? error.message : String(error)}`);
    });
    const pack = new DataPack(src, name, first, last, strings);
    for (const { year, load } of early) pack.track(year, load);
    return pack;
  }

  covers(year: number): boolean {
    return coversYear(this, year);
  }

  /**
   * The parsed year file, loaded once; later calls share the same load. A
   * failed load is shared too, but only for `YEAR_RETRY_MS`: a download that
   * failed once (offline for a moment) must not leave that year empty for
   * the rest of the run.
   */
  year(year: number, now = Date.now()): Promise<YearFile> {
    let load = this.years.get(year);
    const failed = this.failedAt.get(year);
    if (!load || (failed !== undefined && now - failed >= YEAR_RETRY_MS)) {
      this.failedAt.delete(year);
      load = loadYearFile(this.src, this.name, year);
      this.track(year, load);
    }
    return load;
  }

  /** Makes `started` the year's load, and notes its outcome. */
  private track(year: number, started: Promise<YearFile>): void {
    // Callers handle the failure; this only keeps an unawaited failed load quiet.
    started.then(
      (file) => {
        if (this.years.get(year) === started) this.loadedYears.set(year, file);
      },
      () => {
        if (this.years.get(year) === started) this.failedAt.set(year, Date.now());
      },
    );
    this.years.set(year, started);
  }

  /** Forgets every failed year load, so the next request tries again (a "Try again" press). */
  retryFailedYears(): void {
    for (const year of this.failedAt.keys()) this.years.delete(year);
    this.failedAt.clear();
  }

  /** The decoded day, or null when the pack does not cover it; decoded anew on each call. */
  async day(year: number, month: number, day: number): Promise<AlmanacDay | null> {
    if (!this.covers(year)) return null;
    return this.dayIn(await this.year(year), month, day);
  }

  /**
   * The day as `day` answers it, without waiting: undefined while its year
   * file has not loaded (or its load failed), so a screen can draw a loaded
   * month in one go and ask `day` for the rest.
   */
  loadedDay(year: number, month: number, day: number): AlmanacDay | null | undefined {
    if (!this.covers(year)) return null;
    const key = `${year}-${month}-${day}`;
    const drawn = this.drawnDays.get(key);
    if (drawn !== undefined) return drawn;
    const file = this.loadedYears.get(year);
    if (!file) return undefined;
    const decoded = this.dayIn(file, month, day);
    if (this.drawnDays.size >= DRAWN_DAYS_KEPT) this.drawnDays.delete(this.drawnDays.keys().next().value!);
    this.drawnDays.set(key, decoded);
    return decoded;
  }

  private dayIn(file: YearFile, month: number, day: number): AlmanacDay | null {
    const key = `${pad2(month)}-${pad2(day)}`;
    return Object.hasOwn(file, key) ? this.decode(file[key]) : null;
  }

  /** The year's solar terms in date order, read from the records without decoding them. */
  async terms(year: number): Promise<SolarTermDay[]> {
    if (!this.covers(year)) return [];
    const file = await this.year(year);
    const terms: SolarTermDay[] = [];
    for (const key of Object.keys(file).sort()) {
      const record = file[key];
      if (!isJsonObject(record)) continue;
      const mask = Number.isInteger(record.gk) ? (record.gk as number) : 0;
      const label: unknown = Array.isArray(record.gc) ? record.gc[SOLAR_TERM_VARIANT] : undefined;
      if ((mask & (1 << SOLAR_TERM_VARIANT)) !== 0 && typeof label === "number" && Number.isInteger(label) && label >= 0) {
        const [month, day] = key.split("-").map(Number);
        terms.push({ date: formatDayKey(year, month ?? 0, day ?? 0), name: this.s(label) });
      }
    }
    return terms;
  }

  s(index: number): string {
    return stringAt(this.strings, index);
  }

  o(index: number | null | undefined): string | null {
    return optionalStringAt(this.strings, index);
  }

  item(value: unknown): AlmanacItem {
    return decodeItem(this.strings, value);
  }

  decode(record: unknown): AlmanacDay {
    return decodeDayRecord(this.strings, record);
  }
}
