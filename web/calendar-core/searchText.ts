/**
 * Text comparison for search, in the web view's default locale rather than the
 * UI language: the user may type a name in any script, and case rules such as
 * the Turkish dotted I follow the system, not the program's language.
 */

// One collator for the page's life: building one per comparison costs far more
// than the comparison, and parsing a query makes over a hundred of them.
let accentCollator: Intl.Collator | null = null;

/** Equal apart from letter case; accents and every other difference count. */
export function sameIgnoringCase(a: string, b: string): boolean {
  accentCollator ??= new Intl.Collator(undefined, { sensitivity: "accent" });
  return accentCollator.compare(a, b) === 0;
}

/** Whether `part` occurs in `text` once both are lower-cased. */
export function containsIgnoringCase(text: string, part: string): boolean {
  return text.toLocaleLowerCase().includes(part.toLocaleLowerCase());
}
