/**
 * Makes the default locale of `Intl.Collator` and of locale lower-casing a
 * fixed one, so that results which follow the system's locale do not change
 * with the machine the tests run on. Call it at a test file's top level,
 * before the code under test builds its first collator; it undoes itself
 * after the file.
 */
export function pinDefaultLocale(locale: string): void {
  const { Collator } = Intl;
  const { toLocaleLowerCase } = String.prototype;
  const pinned = function (locales?: string | readonly string[], options?: Intl.CollatorOptions) {
    return new Collator((locales ?? locale) as string | string[], options);
  } as unknown as typeof Intl.Collator;
  pinned.supportedLocalesOf = Collator.supportedLocalesOf;
  Intl.Collator = pinned;
  String.prototype.toLocaleLowerCase = function (this: string, locales?: string | string[]) {
    return toLocaleLowerCase.call(this, locales ?? locale);
  };
  afterAll(() => {
    Intl.Collator = Collator;
    String.prototype.toLocaleLowerCase = toLocaleLowerCase;
  });
}
