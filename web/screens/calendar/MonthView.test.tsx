import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { AlmanacDay } from "../../calendar-core/almanacDay";
import * as displayPrefs from "../../calendar-core/displayPrefs";
import { calendarDateKey, type CalendarDate } from "./calendarDate";
import { monthGridDays } from "./monthGrid";
import { MonthView } from "./MonthView";

vi.mock("../../calendar-core/displayPrefs", async (original) => {
  const actual = await original<typeof displayPrefs>();
  return { ...actual, gridCellText: vi.fn(actual.gridCellText) };
});

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const shown = { year: 2025, month: 3 };
const days = monthGridDays(shown, 0);
// Every cell has a record, so every cell that draws reads its label.
const records = new Map(days.map((date) => [calendarDateKey(date), { grid: [`${date.day}`], gridIsTerm: 0 } as unknown as AlmanacDay]));
const noItems = new Set<never>();
const nothing = () => {};

function Grid({ selected }: { selected: CalendarDate }) {
  return (
    <MonthView
      language="en"
      prefs={displayPrefs.DEFAULT_DISPLAY_PREFS}
      shown={shown}
      days={days}
      firstWeekday={0}
      today={{ year: 2025, month: 3, day: 1 }}
      selected={selected}
      records={records}
      itemDays={noItems}
      markOf={() => undefined}
      canMoveMonth={() => true}
      onSelect={nothing}
      onPointerDay={nothing}
      onMoveMonth={nothing}
      onOpenDay={nothing}
    />
  );
}

let root: Root;
let container: HTMLDivElement;
beforeEach(() => {
  container = document.createElement("div");
  root = createRoot(container);
});
afterEach(() => act(() => root.unmount()));

describe("the month grid", () => {
  it("draws again only the two cells whose selection changed when another day is selected", async () => {
    await act(async () => root.render(<Grid selected={{ year: 2025, month: 3, day: 1 }} />));
    expect(displayPrefs.gridCellText).toHaveBeenCalledTimes(days.length);
    vi.mocked(displayPrefs.gridCellText).mockClear();

    await act(async () => root.render(<Grid selected={{ year: 2025, month: 3, day: 12 }} />));
    expect(displayPrefs.gridCellText).toHaveBeenCalledTimes(2);
    const selected = container.querySelectorAll(".cell.sel");
    expect([...selected].map((cell) => cell.querySelector("strong")!.textContent)).toEqual(["12"]);
    expect(container.querySelector(".cell.today")!.getAttribute("tabindex")).toBe("-1");
    expect(selected[0]!.getAttribute("tabindex")).toBe("0");
  });
});
