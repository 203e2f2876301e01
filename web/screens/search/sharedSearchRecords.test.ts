import { NO_SHOWN_NAMES, searchNames } from "../../calendar-core/searchIndex";
import { pinDefaultLocale } from "../../calendar-core/testSupport/pinDefaultLocale";

pinDefaultLocale("en-US");

describe("the search sheet's context", () => {
  it("is made without a date format: only a search reads the web view's date order", async () => {
    vi.resetModules();
    const names = searchNames("en", NO_SHOWN_NAMES);
    const { searchSheetContext } = await import("./sharedSearchRecords");
    const Real = Intl.DateTimeFormat;
    let made = 0;
    Intl.DateTimeFormat = class extends Real {
      constructor(...args: ConstructorParameters<typeof Real>) {
        super(...args);
        made++;
      }
    } as typeof Real;
    try {
      const context = searchSheetContext("en", "2026-03-15", null, [], [], names, new Map());
      expect(made).toBe(0);
      expect(context.dayMonthOrder).toBe("monthFirst");
      expect(made).toBe(1);
    } finally {
      Intl.DateTimeFormat = Real;
    }
  });
});
