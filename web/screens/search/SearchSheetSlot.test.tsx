import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { MonthViewProps } from "../calendar/MonthView";
import type { SearchSheetProps } from "./SearchSheet";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

// The calendar around the sheet, with stand-ins that count their drawings.
const seen = vi.hoisted(() => ({ monthDrawn: 0, selected: "", sheet: null as SearchSheetProps | null }));
vi.mock("../calendar/MonthView", () => ({
  MonthView({ selected }: MonthViewProps) {
    seen.monthDrawn++;
    seen.selected = `${selected.year}-${selected.month}-${selected.day}`;
    return <div className="grid" />;
  },
}));
vi.mock("../calendar/useDataPack", () => ({ useDataPack: () => ({ pack: null, failed: false, retry: () => {} }) }));
vi.mock("../calendar/useDayRecords", () => ({ useDayRecords: () => new Map() }));
vi.mock("../day/dayPagesAhead", () => ({ useDayPagesAhead: () => {} }));
vi.mock("./SearchSheet", () => ({
  SearchSheet(props: SearchSheetProps) {
    seen.sheet = props;
    return <div className="search-sheet" />;
  },
}));

let root: Root;
let container: HTMLElement;
beforeEach(async () => {
  const { CalendarScreen } = await import("../CalendarScreen");
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  await act(async () => root.render(<CalendarScreen focus={null} />));
});
afterEach(async () => {
  await act(async () => root.unmount());
  container.remove();
});

const searchButton = () => container.querySelector<HTMLButtonElement>(".cal-bar button.pill-btn[aria-label]")!;

describe("the calendar's search sheet", () => {
  it("opens and closes without drawing the calendar again, and a picked date still selects its day", async () => {
    const drawn = seen.monthDrawn;
    await act(async () => searchButton().click());
    expect(container.querySelector(".search-sheet")).not.toBeNull();
    await act(async () => seen.sheet!.onClose());
    expect(container.querySelector(".search-sheet")).toBeNull();
    expect(seen.monthDrawn).toBe(drawn);

    await act(async () => searchButton().click());
    await act(async () => {
      seen.sheet!.onPickDate("2031-05-17");
      seen.sheet!.onClose();
    });
    expect(seen.selected).toBe("2031-5-17");
    expect(container.querySelector(".search-sheet")).toBeNull();
  });
});
