"""What a user waits for, in the shipped engine: the real host (tidewell-bench-host,
WebKitGTK) under Xvfb, driven by real input events (XTest: the X server's own
pointer and keyboard, as a user's devices), with 5,000 events and 2,000
reminders stored, beside the same with no records. Each figure runs from the
input event to the first paint after the page has settled (the page's side is
bench/input-driver.js): the Events tab's first open and the first save of a new
event (Enter to the sheet closed and painted) in one page life; the search
sheet's first open, its first keystroke and day selections in another. Every
page life is a new run of the host on a copy of a profile that holds the
records, so each open is the first since the program started.
Control: a click whose only change is one short text set again, the floor every
figure above stands on (the input's way to the page and one frame).
Planning: each pass the page measured ("notification planning") after a save,
and how much of it ran before that save's paint.
One BENCH line per figure with its goal and ratio_to_goal (median over goal; 1
or less meets it; for planning, the share of its time before the input's
paint, 0 meeting "off the input's frame"). A step that fails prints FAILED and
the bench exits non-zero. Run under Xvfb and a session bus (scripts/bench does).
  input_bench.py --service BIN --data DIR --host BIN --records-writer CMD --port PORT [--lives N]"""
import argparse
import ctypes
import itertools
import json
import os
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from start_bench import bench, clear_reports, profile_env, reports, service_and_tray  # noqa: E402

FRAME_MS = 1000 / 60
RECORDS = {"events": 5000, "reminders": 2000}
WITH_RECORDS = f"{RECORDS['events']:,} events + {RECORDS['reminders']:,} reminders"
REQUEST_IDS = itertools.count(1)

class Failed(Exception):
    pass


class Input:
    """The X server's pointer and keyboard through XTest, as a user's devices reach the window."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise Failed("no X display")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XSync(self.display, 0)

    def click(self):
        """Press and release of the first button; answers the epoch milliseconds just before the press."""
        at = time.time() * 1000
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)
        return at

    def key(self, name):
        """A key's press and release (an X keysym name); answers the time as `click` does."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        at = time.time() * 1000
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)
        return at


def post(url, record):
    request = urllib.request.Request(url + "_test/report", method="POST", data=json.dumps(record).encode(),
                                     headers={"Content-Type": "text/plain"})
    urllib.request.urlopen(request, timeout=5).read()


class Page:
    """The bench host's page, through the driver that the report hook carries requests to."""

    def __init__(self, url, input_):
        self.url, self.input = url, input_
        self.offset = (0, 0)

    def ask(self, action, answer_kind=None, timeout=60, **fields):
        request = next(REQUEST_IDS)
        post(self.url, {"kind": "input", "id": request, "action": action, **fields})
        if answer_kind is None:
            return None
        return self.answer(request, answer_kind, timeout)

    def clear(self):
        """Forgets the answers so far; the session's mark stays, for the page's next life."""
        clear_reports(self.url)
        post(self.url, {"kind": "input-session"})

    def answer(self, request, kind, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for r in reports(self.url):
                if r.get("id") == request and r["kind"] == "input-error":
                    raise Failed(r["error"])
                if r.get("id") == request and r["kind"] == kind:
                    return r
            time.sleep(0.05)
        raise Failed(f"no {kind} from the page; it reported {[r['kind'] for r in reports(self.url)]}")

    def seed(self, records_file):
        """Stores these records (None: none) in the running host's profile and waits for the page to settle."""
        self.ask("load", records=records_file)
        self.ready()

    def ready(self):
        """Waits until the page has shown its calendar and settled."""
        ready = self.ask("ready", "input-ready", timeout=120)
        self.clear()
        return ready["events"]

    def calibrate(self, window_x, window_y):
        """The page's offset on the screen, from where a real pointer move lands in it."""
        request = next(REQUEST_IDS)
        post(self.url, {"kind": "input", "id": request, "action": "calibrate"})
        time.sleep(0.3)
        screen = (window_x + 200, window_y + 200)
        self.input.move(*screen)
        self.input.move(screen[0] + 1, screen[1] + 1)
        seen = self.answer(request, "input-calibrated", timeout=10)
        self.offset = (screen[0] - seen["x"], screen[1] - seen["y"])

    def point_at(self, target, arg=None):
        where = self.ask("where", "input-where", target=target, arg=arg)
        self.input.move(self.offset[0] + where["x"], self.offset[1] + where["y"])
        time.sleep(0.1)

    def timed(self, send, done, arg=None):
        """Times one input: `send` sends it and answers when it was sent; `done` names
        the driver's test of its result."""
        request = next(REQUEST_IDS)
        post(self.url, {"kind": "input", "id": request, "action": "time", "done": done, "arg": arg})
        self.answer(request, "input-armed")
        time.sleep(0.2)
        sent = send()
        timed = self.answer(request, "input-timed", timeout=60)
        if os.environ.get("INPUT_BENCH_TRACE"):
            print(done, round(timed["paintAt"] - sent, 1), timed["changes"], timed["measures"], timed.get("frames"), file=sys.stderr)
        self.clear()
        return {"ms": timed["paintAt"] - sent, "dispatch_ms": timed["inputAt"] - sent, "planning": timed["planning"]}

    def click(self, target, done, arg=None):
        """A click on the driver's `target` (with `arg`), timed to `done` (with the same)."""
        self.point_at(target, arg)
        return self.timed(self.input.click, done, arg)


def find_window(pid):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.2)
    raise Failed("the host showed no window")


def window_origin(wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True, check=True)
    values = dict(line.split("=") for line in out.stdout.split())
    return int(values["X"]), int(values["Y"])


class HostLife:
    """One run of the host on a copy of a seeded profile: a new process and page,
    so every open in it is the first since the program started."""

    def __init__(self, args, url, profile, events, input_):
        self.home = tempfile.mkdtemp()
        shutil.rmtree(self.home)
        # The runtime folder holds the last run's sockets and pipes: a run makes its own.
        shutil.copytree(profile, self.home, symlinks=True, ignore=lambda folder, _: ["runtime"] if folder == profile else [])
        self.host = start_host(args, url, self.home)
        self.page = Page(url, input_)
        wid = find_window(self.host.pid)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
        stored = self.page.ready()
        if stored != events:
            raise Failed(f"the profile holds {stored} events, not {events}")
        self.page.calibrate(*window_origin(wid))

    def __enter__(self):
        return self.page

    def __exit__(self, *_):
        stop_host(self.host)
        shutil.rmtree(self.home, ignore_errors=True)


def start_host(args, url, home):
    clear_reports(url)
    post(url, {"kind": "input-session"})
    quiet = None if os.environ.get("INPUT_BENCH_TRACE") else subprocess.DEVNULL
    return subprocess.Popen([args.host], env=profile_env(home), stdout=quiet, stderr=quiet)


def stop_host(host):
    host.send_signal(signal.SIGTERM)
    host.wait(timeout=20)


def seeded_profile(args, url, records_file, input_):
    """A profile whose page has stored these records and settings."""
    home = tempfile.mkdtemp()
    host = start_host(args, url, home)
    try:
        find_window(host.pid)
        page = Page(url, input_)
        page.ready()
        page.seed(records_file)
        # Local storage reaches the disk a moment after the page writes it.
        time.sleep(3)
    finally:
        stop_host(host)
    return home


def events_life(page, figures, count):
    """The Events tab's first open, then the first save of a new event."""
    figures[("events-tab", count)].append(page.click("eventsTab", "eventsShown"))
    page.click("newEvent", "sheetOpen")
    page.click("titleField", "anything")
    subprocess.run(["xdotool", "type", "--delay", "30", "Bench event"], check=True)
    time.sleep(0.5)
    figures[("save", count)].append(page.timed(lambda: page.input.key("Return"), "sheetClosed"))


def search_life(page, figures, count, life):
    """The search sheet's first open and first keystroke, then two day selections."""
    figures[("search-open", count)].append(page.click("search", "searchShown"))
    figures[("first-keystroke", count)].append(page.timed(lambda: page.input.key("e"), "searchTyped", "e"))
    page.timed(lambda: page.input.key("Escape"), "searchClosed")
    for day in (2 + life % 5, 20 + life % 5):
        figures[("day", count)].append(page.click("day", "daySelected", day))
    # The floor any input pays in this engine: a click whose only change is a short text set again.
    figures[("control", count)].append(page.click("monthTitle", "retitled"))


def print_row(name, runs, goal_frames, beside=None):
    times = sorted(r["ms"] for r in runs)
    middle = statistics.median(times)
    goal = goal_frames * FRAME_MS
    figures = {"engine": "WebKitGTK", "median_ms": round(middle, 1), "min_ms": round(times[0], 1),
               "max_ms": round(times[-1], 1), "runs": len(times),
               "dispatch_median_ms": round(statistics.median(r["dispatch_ms"] for r in runs), 1),
               "goal_frames": goal_frames, "goal_ms": round(goal, 1), "ratio_to_goal": round(middle / goal, 2)}
    if beside:
        empty = statistics.median(r["ms"] for r in beside)
        figures.update(no_records_median_ms=round(empty, 1), ratio_to_no_records=round(middle / empty, 2))
    bench(name, figures)


def print_planning(name, saves):
    passes = [p for save in saves for p in save["planning"]]
    if not passes:
        raise Failed("no planning pass followed a save")
    on_frame = sum(p["ms"] for p in passes if p["beforePaint"])
    total = sum(p["ms"] for p in passes)
    bench(name, {
        "engine": "WebKitGTK", "median_ms": round(statistics.median(p["ms"] for p in passes), 1),
        "max_ms": round(max(p["ms"] for p in passes), 1), "passes": len(passes),
        "passes_before_the_paint": sum(1 for p in passes if p["beforePaint"]),
        "goal": "off the input's frame", "ratio_to_goal": round(on_frame / total, 2) if total else 0.0})


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--host", "--records-writer"):
        parser.add_argument(option, required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--lives", type=int, default=9, help="runs of the host of each kind for each record count")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as web:
        subprocess.run([*shlex.split(args.records_writer), os.path.join(web, "records.json"),
                        str(RECORDS["events"]), str(RECORDS["reminders"])], check=True)
        with service_and_tray(args.service, args.port, args.data, web) as url:
            run_lives(args, url)


def run_lives(args, url):
    """Seeds a profile for each record count, then times the page lives, alternating counts."""
    profiles = []
    try:
        input_ = Input()
        profiles = [("full", seeded_profile(args, url, "records.json", input_), RECORDS["events"]),
                    ("empty", seeded_profile(args, url, None, input_), 0)]
        figures = {(what, count): [] for what in ("events-tab", "save", "search-open", "first-keystroke", "day", "control")
                   for count in ("full", "empty")}
        for life in range(args.lives):
            # Alternating, so a slow spell of the shared machine falls on both counts alike.
            for count, profile, events in profiles:
                with HostLife(args, url, profile, events, input_) as page:
                    events_life(page, figures, count)
                with HostLife(args, url, profile, events, input_) as page:
                    search_life(page, figures, count, life)
        full = lambda what: figures[(what, "full")]  # noqa: E731
        empty = lambda what: figures[(what, "empty")]  # noqa: E731
        print_row(f"webkit: Events tab, first open ({WITH_RECORDS}) → paint", full("events-tab"), 2,
                  empty("events-tab"))
        print_row(f"webkit: search sheet, first open ({WITH_RECORDS}) → paint", full("search-open"), 2,
                  empty("search-open"))
        print_row(f"webkit: day selection ({WITH_RECORDS}) → paint", full("day"), 1, empty("day"))
        print_row(f"webkit: search, first keystroke ({WITH_RECORDS}) → paint", full("first-keystroke"), 2,
                  empty("first-keystroke"))
        print_row(f"webkit: save one new event, Enter → sheet closed ({WITH_RECORDS}) → paint", full("save"), 2,
                  empty("save"))
        print_row(f"webkit: control, a click that sets one short text again ({WITH_RECORDS}) → paint",
                  full("control"), 1, empty("control"))
        print_planning(f"webkit: notification planning per save ({WITH_RECORDS})", full("save"))
    except Failed as error:
        print(f"FAILED input bench: {error}", flush=True)
        sys.exit(1)
    finally:
        for _, profile, _ in profiles:
            shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
