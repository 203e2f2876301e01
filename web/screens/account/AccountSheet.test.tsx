import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { AccountError } from "../../account/accountError";
import { AccountSheet } from "./AccountSheet";

const api = vi.hoisted(() => ({ login: vi.fn(), register: vi.fn(), reset: vi.fn(), sendCode: vi.fn() }));
vi.mock("../../account/accountApi", () => ({ accountApi: api }));

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
const onClose = vi.fn();

beforeEach(() => {
  document.body.innerHTML = '<main class="content"><div id="app"></div></main>';
  root = createRoot(document.getElementById("app")!);
  act(() => root.render(<AccountSheet language="en" onClose={onClose} />));
});
afterEach(() => {
  act(() => root.unmount());
  vi.clearAllMocks();
});

const input = (label: string) =>
  [...document.querySelectorAll("label")].find((l) => l.querySelector("span")?.textContent === label)!.querySelector("input")!;
const button = (name: string) => [...document.querySelectorAll<HTMLButtonElement>("button")].filter((b) => b.textContent === name).at(-1)!;
function type(label: string, text: string) {
  const field = input(label);
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(field, text);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

describe("the account sheet", () => {
  it.each([
    ["login", "a@b.c", "   ", null, true],
    ["login", "   ", "secret", null, false],
    ["login", "a@b.c", "", null, false],
    ["register", "a@b.c", "secret", "  ", false],
    ["register", "a@b.c", "secret", "123456", true],
  ])("in %s with email %j, password %j and code %j the action is enabled: %s", (mode, email, password, code, enabled) => {
    if (mode === "register") act(() => button("Create account").click());
    type("Email", email);
    type("Password", password);
    if (code !== null) type("6-digit code from the email", code);
    expect(button(mode === "login" ? "Sign in" : "Create account").disabled).toBe(!enabled);
  });

  it("shows the code request as a status with the code row, hidden again by a tab choice", async () => {
    api.login.mockRejectedValueOnce(new AccountError("AccountStrings.failure.codeRequired", { status: 403, detail: "code_required" }));
    type("Email", " a@b.c ");
    type("Password", "secret");
    await act(async () => button("Sign in").click());
    expect(api.login).toHaveBeenCalledWith("a@b.c", "secret", "", "en");
    expect(document.querySelector("[role=status]")?.textContent).toMatch(/^New device/);
    expect(document.querySelector("[role=alert]")).toBeNull();
    expect(input("6-digit code from the email").maxLength).toBe(12);
    act(() => button("Forgot password").click());
    act(() => button("Sign in").click());
    expect(document.body.textContent).not.toContain("6-digit code");
  });

  it("names the register tab in the wrong-password alert, keeps the fields, and shows any other failure as other", async () => {
    api.login.mockRejectedValueOnce(new AccountError("AccountStrings.failure.invalidCredentials", { status: 403, detail: "invalid_credentials" }));
    type("Email", "a@b.c");
    type("Password", "secret");
    await act(async () => button("Sign in").click());
    expect(document.querySelector("[role=alert]")?.textContent).toContain("Choose “Create account” above");
    expect(input("Email").value).toBe("a@b.c");
    api.login.mockRejectedValueOnce(new TypeError("boom"));
    await act(async () => button("Sign in").click());
    expect(document.querySelector("[role=alert]")?.textContent).toBe("Something went wrong. Please try again.");
    expect(onClose).not.toHaveBeenCalled();
  });

  it("after a reset shows Sign in with the password emptied and the e-mail kept", async () => {
    api.reset.mockResolvedValueOnce({});
    act(() => button("Forgot password").click());
    type("Email", "a@b.c");
    type("6-digit code from the email", " 123456 ");
    type("New password", "new secret words");
    await act(async () => button("Set new password").click());
    expect(api.reset).toHaveBeenCalledWith("a@b.c", "123456", "new secret words");
    expect(document.querySelector("[role=tab][aria-selected=true]")?.textContent).toBe("Sign in");
    expect(input("Password").value).toBe("");
    expect(input("Email").value).toBe("a@b.c");
    expect(document.querySelector("[role=status]")?.textContent).toBe("Password changed. Sign in with the new password.");
  });
});
