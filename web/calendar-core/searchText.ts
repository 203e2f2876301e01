/**
 * Text comparison for search, in the web view's default locale rather than the
 * UI language: the user may type a name in any script, and case rules such as
 * the Turkish dotted I follow the system, not the program's language.
 */

// One collator for the page's life: building one per comparison costs far more
// than the comparison, and parsing a query makes over a hundred of them.
let accentCollator: Intl.Collator | null = null;

/** Builds the comparison's collator now, so the first keystroke does not pay for it. */
export function prepareTextComparison(): void {
  accentCollator ??= new Intl.Collator(undefined, { sensitivity: "accent" });
}

/** Equal apart from letter case; accents and every other difference count. */
export function sameIgnoringCase(a: string, b: string): boolean {
  prepareTextComparison();
  return accentCollator!.compare(a, b) === 0;
}

/** The locale lower-case form that `containsIgnoringCase` compares; prepared once for text searched many times. */
export function foldCase(text: string): string {
  return text.toLocaleLowerCase();
}

/** Whether `part` occurs in `text` once both are lower-cased. */
export function containsIgnoringCase(text: string, part: string): boolean {
  return foldCase(text).includes(foldCase(part));
}
