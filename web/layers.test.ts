// @vitest-environment node
/**
 * The front end's folders stack, and every import points down the stack or
 * stays in its own layer. This table is the one list of the allowed
 * directions; docs/ARCHITECTURE.md draws it.
 */
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";

const SHELL = ".";

/** Bottom first. A unit is a folder under web/; the longest matching unit holds a file. */
const LAYERS: readonly (readonly string[])[] = [
  ["shared"],
  // The bridge to the host: it knows nothing of what the program does with it.
  ["desktop"],
  // The words every domain folder uses: the languages, the text catalog and its lookup, the value lists.
  ["words"],
  ["calendar-core"],
  // The settings record and its store, which hold among others the calendar's display switches.
  ["settings"],
  ["astronomy"],
  ["holidays"],
  ["schedule"],
  ["account"],
  ["screens"],
  // The shell: the files directly in web/ (the page's entry, the tab frame, the style sheet).
  [SHELL],
];

const WEB = path.dirname(fileURLToPath(import.meta.url));

/** The unit's layer index and name for a path under web/ without its extension, or null when no unit holds it. */
function unitOf(modulePath: string): { layer: number; unit: string } | null {
  const name = modulePath.replace(/\.test$/, "");
  if (!name.includes("/")) return { layer: LAYERS.length - 1, unit: SHELL };
  let best: { layer: number; unit: string } | null = null;
  LAYERS.forEach((units, layer) => {
    for (const unit of units) {
      const holds = name === unit || name.startsWith(`${unit}/`);
      if (holds && (best === null || unit.length > best.unit.length)) best = { layer, unit };
    }
  });
  return best;
}

/** Every module the source names: static imports, re-exports, side-effect imports and import(). */
function importedSpecifiers(source: string): string[] {
  return ts.preProcessFile(source, true, true).importedFiles.map((file) => file.fileName);
}

/** What is wrong with one import of a web/ file, or null when it points down or sideways within its layer. */
function importFault(file: string, specifier: string): string | null {
  if (!specifier.startsWith(".")) return null; // a package
  const from = path.relative(WEB, file).replace(/\.(d\.)?tsx?$/, "");
  const target = path.relative(WEB, path.resolve(path.dirname(file), specifier)).replace(/\.(d\.)?tsx?$/, "");
  if (target.startsWith("..")) return null; // outside the front end (a bench's shared helper)
  const fromUnit = unitOf(from);
  const toUnit = unitOf(target);
  if (!fromUnit) return `web/${from} lies in no layer of the table`;
  if (!toUnit) return `web/${from} imports web/${target}, which lies in no layer of the table`;
  if (toUnit.layer > fromUnit.layer) return `web/${from} (${fromUnit.unit}) imports "${specifier}" (${toUnit.unit}), a higher layer`;
  return null;
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(full);
    return /\.tsx?$/.test(entry.name) ? [full] : [];
  });
}

/** The front-end file a relative specifier names, or null for a package or a file outside web/. */
function resolvedModule(file: string, specifier: string): string | null {
  if (!specifier.startsWith(".")) return null;
  const base = path.resolve(path.dirname(file), specifier);
  if (path.relative(WEB, base).startsWith("..")) return null;
  for (const ending of ["", ".ts", ".tsx", "/index.ts", "/index.tsx"]) {
    const candidate = base + ending;
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}

/** The groups of modules that import one another round in a circle (strongly connected, more than one module). */
function importCircles(files: readonly string[]): string[][] {
  const edges = new Map(
    files.map((file) => [
      file,
      importedSpecifiers(readFileSync(file, "utf8"))
        .map((specifier) => resolvedModule(file, specifier))
        .filter((target): target is string => target !== null),
    ]),
  );
  const order = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const circles: string[][] = [];
  const visit = (file: string): void => {
    order.set(file, order.size);
    low.set(file, order.get(file)!);
    stack.push(file);
    onStack.add(file);
    for (const target of edges.get(file) ?? []) {
      if (!order.has(target)) {
        visit(target);
        low.set(file, Math.min(low.get(file)!, low.get(target)!));
      } else if (onStack.has(target)) {
        low.set(file, Math.min(low.get(file)!, order.get(target)!));
      }
    }
    if (low.get(file) !== order.get(file)) return;
    const group: string[] = [];
    let member: string;
    do {
      member = stack.pop()!;
      onStack.delete(member);
      group.push(path.relative(WEB, member));
    } while (member !== file);
    if (group.length > 1) circles.push(group.sort());
  };
  for (const file of files) if (!order.has(file)) visit(file);
  return circles;
}

describe("layers of the front end", () => {
  it("has no import from a lower layer to a higher one", () => {
    const faults = sourceFiles(WEB).flatMap((file) =>
      importedSpecifiers(readFileSync(file, "utf8"))
        .map((specifier) => importFault(file, specifier))
        .filter((fault): fault is string => fault !== null),
    );
    expect(faults).toEqual([]);
  });

  it("has no circle of imports between modules", () => {
    const modules = sourceFiles(WEB).filter((file) => !/\.test\.tsx?$/.test(file));
    expect(importCircles(modules)).toEqual([]);
  });

  it.each([
    ["a static import", 'import { translate } from "../screens/sheet/Sheet";'],
    ["a type import", 'import type { Sheet } from "../screens/sheet/Sheet";'],
    ["a re-export", 'export { Sheet } from "../screens/sheet/Sheet";'],
    ["a dynamic import", 'const sheet = () => import("../screens/sheet/Sheet");'],
  ])("finds an upward import written as %s", (_form, source) => {
    const file = path.join(WEB, "schedule", "example.ts");
    const faults = importedSpecifiers(source).map((specifier) => importFault(file, specifier));
    expect(faults).toEqual(['web/schedule/example (schedule) imports "../screens/sheet/Sheet" (screens), a higher layer']);
  });

  it("keeps the desktop bridge below the words and the settings record above the calendar core", () => {
    expect(importFault(path.join(WEB, "desktop", "callHost.ts"), "../words/translate")).not.toBeNull();
    expect(importFault(path.join(WEB, "calendar-core", "dataPack.ts"), "../words/languages")).toBeNull();
    expect(importFault(path.join(WEB, "calendar-core", "dataPack.ts"), "../settings/settingsStore")).not.toBeNull();
    expect(importFault(path.join(WEB, "settings", "appSettings.ts"), "../calendar-core/displayPrefs")).toBeNull();
  });
});
