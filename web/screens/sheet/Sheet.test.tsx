import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { Sheet } from "./Sheet";
import { SheetDrawnAhead } from "./sheetDrawnAhead";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let container: HTMLElement;

beforeEach(() => {
  document.body.innerHTML = '<main class="content"><button id="opener">open</button><div id="app"></div></main>';
  container = document.getElementById("app")!;
  root = createRoot(container);
});
afterEach(() => act(() => root.unmount()));

/** An opener button and, while open, a sheet with a field and two buttons; an inner sheet when asked. */
function Harness({ log, inner = false }: { log: string[]; inner?: boolean }) {
  const [open, setOpen] = useState(true);
  const [innerOpen, setInnerOpen] = useState(inner);
  if (!open) return null;
  return (
    <Sheet title="Outer" onClose={() => (log.push("outer"), setOpen(false))}>
      <input id="field" />
      <button id="first">a</button>
      <button id="last">b</button>
      {innerOpen && (
        <Sheet title="Inner" onClose={() => (log.push("inner"), setInnerOpen(false))}>
          <button id="inner-only">c</button>
        </Sheet>
      )}
    </Sheet>
  );
}

function openHarness(inner = false): string[] {
  const log: string[] = [];
  document.getElementById("opener")!.focus();
  act(() => root.render(<Harness log={log} inner={inner} />));
  return log;
}

const press = (key: string, init: KeyboardEventInit = {}, target: Element = document.activeElement ?? document.body) =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init }));
  });

const dialogs = () => [...document.querySelectorAll('[role="dialog"]')];

describe("Sheet", () => {
  it("is a modal dialog named by its title, drawn in the main area, holding the focus", () => {
    openHarness();
    const dialog = dialogs()[0]!;
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    const title = document.getElementById(dialog.getAttribute("aria-labelledby")!)!;
    expect(title.tagName).toBe("H2");
    expect(title.className).toBe("sheet-title");
    expect(title.textContent).toBe("Outer");
    expect(dialog.parentElement!.className).toBe("sheet-back");
    expect(dialog.parentElement!.parentElement!.matches("main.content")).toBe(true);
    expect(document.activeElement).toBe(dialog);
  });

  it("keeps Tab inside: past the last stop to the first and back", () => {
    openHarness();
    document.getElementById("last")!.focus();
    press("Tab");
    expect(document.activeElement!.id).toBe("field");
    press("Tab", { shiftKey: true });
    expect(document.activeElement!.id).toBe("last");
  });

  it("closes on Escape and gives the focus back to the opener", () => {
    const log = openHarness();
    press("Escape");
    expect(log).toEqual(["outer"]);
    expect(dialogs()).toHaveLength(0);
    expect(document.activeElement!.id).toBe("opener");
  });

  it("closes only the topmost sheet, once per press", () => {
    const log = openHarness(true);
    expect(dialogs()).toHaveLength(2);
    press("Escape");
    press("Escape", { repeat: true });
    expect(log).toEqual(["inner"]);
    press("Escape");
    expect(log).toEqual(["inner", "outer"]);
  });

  it.each<[string, KeyboardEventInit]>([
    ["an input method composing", { isComposing: true }],
    ["an input method's key code", { keyCode: 229 }],
  ])("leaves Escape alone for %s", (_, init) => {
    const log = openHarness();
    press("Escape", init, document.getElementById("field")!);
    expect(log).toEqual([]);
  });

  it("leaves an Escape that a control inside handled", () => {
    const log = openHarness();
    const field = document.getElementById("field")!;
    field.addEventListener("keydown", (event) => event.preventDefault());
    press("Escape", {}, field);
    expect(log).toEqual([]);
  });

  it("closes on a backdrop click only when press and release are both on the backdrop", () => {
    const log = openHarness();
    const back = document.querySelector(".sheet-back")!;
    const title = document.querySelector(".sheet-title")!;
    const mouse = (type: string, target: Element) =>
      act(() => {
        target.dispatchEvent(new MouseEvent(type, { bubbles: true }));
      });
    // A selection dragged from the title out to the backdrop: the click lands on the backdrop.
    mouse("mousedown", title);
    mouse("click", back);
    // A click inside.
    mouse("mousedown", title);
    mouse("click", title);
    expect(log).toEqual([]);
    mouse("mousedown", back);
    mouse("click", back);
    expect(log).toEqual(["outer"]);
  });
});

describe("where a sheet is drawn", () => {
  it("lands in the main area that replaces the old one when it is drawn together with its screen", () => {
    document.body.innerHTML = '<div id="shell"></div>';
    const shell = createRoot(document.getElementById("shell")!);
    const Screen = ({ tab }: { tab: string }) => (
      <main className="content" key={tab}>
        {tab === "more" && (
          <Sheet title="Asked at once" onClose={() => {}}>
            <button>OK</button>
          </Sheet>
        )}
      </main>
    );
    act(() => shell.render(<Screen tab="calendar" />));
    act(() => shell.render(<Screen tab="more" />));
    const sheet = document.querySelector('[role="dialog"]');
    expect(sheet?.isConnected).toBe(true);
    expect(document.querySelector("main.content")!.contains(sheet)).toBe(true);
    act(() => shell.unmount());
  });

  it("stays where it is drawn when drawn ahead: no focus taken, no Escape answered, none closed beside it", () => {
    const log = openHarness();
    const opened = document.activeElement;
    const aside = document.body.appendChild(document.createElement("div"));
    const asideRoot = createRoot(aside);
    act(() =>
      asideRoot.render(
        <SheetDrawnAhead.Provider value={true}>
          <Sheet title="Ahead" onClose={() => log.push("ahead")}>
            <button id="ahead-only">d</button>
          </Sheet>
        </SheetDrawnAhead.Provider>,
      ),
    );
    expect(aside.querySelector('[role="dialog"]')).not.toBeNull();
    expect(document.activeElement).toBe(opened);
    press("Escape");
    expect(log).toEqual(["outer"]);
    act(() => asideRoot.unmount());
  });
});
