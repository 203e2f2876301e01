/**
 * A fake desktop host for journeys that need the desktop: it puts a bridge
 * object into the page before the front end's script runs, records every call,
 * answers as the host would, and emits host events to the page's listeners.
 *
 * The bridge has the shape of the host's own (web/desktop/hostBridge.ts):
 * `invoke(command, args, options)` → a promise of the JSON reply (rejected with
 * the host's error text); `transformCallback(handler)` → a numeric callback id
 * that "plugin:event|listen" names; `unregisterCallback(id)`; and
 * `runCallback(id, message)`, through which an event reaches its handler as
 * { event, id, payload }. The page's notification object is replaced as the
 * host's page script does: permission "default", then "granted" (or the
 * journey's `pagePermission`) once the page has loaded.
 */
import type { Page } from "@playwright/test";
import { BRIDGE_GLOBAL } from "../../web/desktop/hostBridge";

export { BRIDGE_GLOBAL };
/** Where the fake keeps its record, for the journey to read. */
const RECORD_GLOBAL = "__fakeHost";

export interface HostCall {
  readonly command: string;
  readonly args: unknown;
  /** The request headers of a byte-carrying call ("path", "options"). */
  readonly headers?: Readonly<Record<string, string>>;
}

/** A reply the fake gives instead of its usual one: a JSON value, or a refusal with the host's text. */
export type HostAnswer = { readonly value: unknown } | { readonly error: string };

export interface FakeHostOptions {
  /** Replies by command name, laid over the host's usual ones. */
  readonly answers?: Readonly<Record<string, HostAnswer>>;
  /** Milliseconds by command name that a reply waits. */
  readonly delays?: Readonly<Record<string, number>>;
  /** The state of start with the system at start. */
  readonly autostart?: boolean;
  /**
   * The secret store: a refusal text for every "plugin:secret|…" call, as
   * when no store runs; else the fake keeps the token in the page's session
   * storage, so it outlives reloads as the desktop's keyring does.
   */
  readonly secretStoreRefuses?: string;
  /** The page's notification permission once loaded, as the web view reports it; "granted" unless told. */
  readonly pagePermission?: NotificationPermission;
  /**
   * Files in the fake's memory by path, as text (kept as UTF-8) or bytes; when
   * given, "plugin:fs|stat", "read_text_file" and "write_text_file" act on them.
   */
  readonly files?: Readonly<Record<string, string | readonly number[]>>;
}

export interface FakeHost {
  /** Every call so far, in order. */
  calls(): Promise<HostCall[]>;
  /** The calls of one command, in order. */
  callsOf(command: string): Promise<unknown[]>;
  /** Sends a host event to the page, as the host does after closing the window to the tray. */
  emit(event: string, payload?: unknown): Promise<void>;
  /** The bytes of a file in the fake's memory, or null when there is none. */
  file(path: string): Promise<number[] | null>;
  /** Turns the page's notification permission to "granted", as a user allowing them would. */
  grantNotifications(): Promise<void>;
}

function fakeBridge({ bridge, record, options }: { bridge: string; record: string; options: FakeHostOptions }) {
  type Handler = (message: { event: string; id: number; payload: unknown }) => void;
  const calls: { command: string; args: unknown; headers?: Record<string, string> }[] = [];
  const callbacks = new Map<number, Handler>();
  const listeners = new Map<number, { event: string; handler: number }>();
  let nextCallback = 1;
  let nextEventId = 1;
  let autostart = options.autostart ?? false;
  const files = options.files
    ? new Map(Object.entries(options.files).map(([path, content]) => [path, typeof content === "string" ? [...new TextEncoder().encode(content)] : [...content]]))
    : null;
  // As the host answers: the file's bytes as a JSON array; a missing file is an error.
  const fileCommand = (command: string, args: unknown, headers: Record<string, string> | undefined): unknown => {
    const writes = command === "plugin:fs|write_text_file" || command === "plugin:fs|write_file";
    const path = writes ? decodeURIComponent(headers?.path ?? "") : String((args as { path?: unknown }).path);
    if (writes) {
      files!.set(path, [...(args as Uint8Array)]);
      return null;
    }
    const bytes = files!.get(path);
    if (!bytes) throw `failed to open ${path}: No such file or directory`;
    return command === "plugin:fs|stat" ? { isFile: true, isDirectory: false, size: bytes.length } : bytes;
  };

  const SECRET_ITEM = "__fakeHost.secret";
  const usual = (command: string, args: Record<string, unknown>): unknown => {
    if (command.startsWith("plugin:secret|") && options.secretStoreRefuses !== undefined)
      throw `secret store unavailable: ${options.secretStoreRefuses}`;
    switch (command) {
      case "plugin:secret|get":
        return sessionStorage.getItem(SECRET_ITEM);
      case "plugin:secret|set":
        if (typeof args.token !== "string" || args.token === "")
          throw "invalid args `token` for command `set`: not a text";
        sessionStorage.setItem(SECRET_ITEM, args.token);
        return null;
      case "plugin:secret|delete":
        sessionStorage.removeItem(SECRET_ITEM);
        return null;
      case "tray_labels":
      case "set_app_icon":
      case "plugin:opener|open_url":
      case "plugin:notification|notify":
        return null;
      case "plugin:event|listen": {
        const id = nextEventId++;
        listeners.set(id, { event: String(args.event), handler: Number(args.handler) });
        return id;
      }
      case "plugin:event|unlisten":
        listeners.delete(Number(args.eventId));
        return null;
      case "plugin:app|version":
        return "1.0.1";
      case "plugin:autostart|is_enabled":
        return autostart;
      case "plugin:autostart|enable":
      case "plugin:autostart|disable":
        autostart = command === "plugin:autostart|enable";
        return null;
      case "plugin:notification|is_permission_granted":
        return true;
      case "plugin:notification|request_permission":
        return "granted";
      case "plugin:dialog|open":
      case "plugin:dialog|save":
        return null; // the user cancelled
      case "plugin:fs|write_file":
        return null;
      default:
        throw command.startsWith("plugin:") ? `Command ${command} not allowed by ACL` : `Command ${command} not found`;
    }
  };

  const invoke = async (command: string, args: Record<string, unknown> = {}, request?: { headers?: Record<string, string> }) => {
    // Bytes are kept as a plain list, so the journey reads them back like any other value.
    const recorded = args instanceof Uint8Array ? Array.from(args) : structuredClone(args);
    calls.push({ command, args: recorded, ...(request?.headers ? { headers: { ...request.headers } } : {}) });
    const answer = options.answers?.[command];
    const delay = options.delays?.[command];
    if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
    if (answer && "error" in answer) throw answer.error;
    if (answer) return answer.value;
    if (files && command.startsWith("plugin:fs|")) return fileCommand(command, args, request?.headers);
    return usual(command, args);
  };

  const hostBridge = {
    invoke,
    transformCallback(handler: Handler) {
      const id = nextCallback++;
      callbacks.set(id, handler);
      return id;
    },
    unregisterCallback(id: number) {
      callbacks.delete(id);
    },
    runCallback(id: number, message: { event: string; id: number; payload: unknown }) {
      callbacks.get(id)?.(message);
    },
  };
  Object.assign(window, {
    [bridge]: hostBridge,
    [record]: {
      calls,
      file: (path: string) => files?.get(path) ?? null,
      emit(event: string, payload: unknown) {
        for (const [id, listener] of listeners) {
          if (listener.event === event) hostBridge.runCallback(listener.handler, { event, id, payload });
        }
      },
      grantNotifications: () => (HostNotification.permission = "granted"),
    },
  });

  class HostNotification {
    static permission: NotificationPermission = "default";
    static async requestPermission() {
      const answer = (await invoke("plugin:notification|request_permission")) as string;
      HostNotification.permission =
        answer === "prompt" || answer === "prompt-with-rationale" ? "default" : (answer as NotificationPermission);
      return answer;
    }
    constructor(title: string, options: NotificationOptions = {}) {
      void invoke("plugin:notification|notify", { options: { ...options, title } }).catch(() => {});
    }
  }
  Object.defineProperty(window, "Notification", { value: HostNotification, configurable: true, writable: true });
  document.addEventListener("DOMContentLoaded", () => (HostNotification.permission = options.pagePermission ?? "granted"), {
    once: true,
  });
}

interface FakeRecord {
  readonly calls: HostCall[];
  file(path: string): number[] | null;
  emit(event: string, payload: unknown): void;
  grantNotifications(): void;
}

export async function installFakeHost(page: Page, options: FakeHostOptions): Promise<FakeHost> {
  await page.addInitScript(fakeBridge, { bridge: BRIDGE_GLOBAL, record: RECORD_GLOBAL, options });
  const calls = () =>
    page.evaluate((name) => (window as unknown as Record<string, FakeRecord>)[name]!.calls, RECORD_GLOBAL);
  return {
    calls,
    callsOf: async (command) => (await calls()).filter((call) => call.command === command).map((call) => call.args),
    emit: (event, payload = null) =>
      page.evaluate(
        ({ name, event, payload }) => (window as unknown as Record<string, FakeRecord>)[name]!.emit(event, payload),
        { name: RECORD_GLOBAL, event, payload },
      ),
    file: (path) => page.evaluate(({ name, path }) => (window as unknown as Record<string, FakeRecord>)[name]!.file(path), { name: RECORD_GLOBAL, path }),
    grantNotifications: () =>
      page.evaluate((name) => (window as unknown as Record<string, FakeRecord>)[name]!.grantNotifications(), RECORD_GLOBAL),
  };
}
