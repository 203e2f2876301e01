"""What a user waits for, in the shipped engine: the real host (tidewell-bench-host,
WebKitGTK) under Xvfb, driven by real input events (XTest: the X server's own
pointer and keyboard, as a user's devices), with 5,000 events and 2,000
reminders stored, beside the same with no records. Each figure runs from the
input event to the screen: the first X damage to the window (the Damage
extension on the root window, bench_damage_watch) from the first frame after
the page's last change for the input, once the page has settled (the page's
side is bench/input-driver.js). The page's own figure, to the end of that
frame's callbacks, is printed beside it only as a diagnostic.

Every page life is a new run of the host on a copy of a profile that holds
the records, so each open is the first since the program started. A life
begins with one input at 0.5, 1 or 2 s after the first labelled calendar (the
search sheet or the Events tab, whichever the life does not time later),
then lets the page settle and times, with the Events tab: its first open, the
New-event sheet's first open, the first save of a new event (Enter to the
sheet closed) and a click on "new event" 100 ms after a second save; with the
search sheet: its first open, its first keystroke and day selections.
Controls, in the same run: a click whose only change is one short text set
again, in the host and in a bare WebKitGTK window (bench_window) showing the
same page; the floor every figure above stands on.
Planning: each pass the page measured ("notification planning") after a save,
and how much of it ran before that save's paint (a diagnostic). Each life's
longest main-thread task from the first labelled calendar to its end, the
inputs' own included, timed by how late a 10 ms timer in the page ran (the
engine has no long-task entries), goal 50 ms.
The machine's own stops, a diagnostic (--stall-watch, not in scripts/bench):
bench_stall_watch, a sleeper at real-time priority on each of the same cores,
sees the spans when every core was stopped at once (a virtual machine's CPUs
left unscheduled), when the page could not run. Those spans are taken out of
each long task, and an input over its goal only by them is listed apart; the
figures as timed stay beside them. Off by default: its wake-ups may cost the
first second's inputs a little, and the bench of record times them untouched.

One BENCH line per figure with its goal and ratio_to_goal (median over goal;
1 or less meets it); a row that misses its goal is followed by "FAILED <row>"
and the bench ends non-zero once every row is printed, as it does when a step
fails. Run under Xvfb and a session bus (scripts/bench does).
  input_bench.py --service BIN --data DIR --host BIN --window BIN --web DIR --damage-watch BIN
                 --records-writer CMD --port PORT [--lives N] [--stall-watch BIN]"""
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
from bench_rows import GoalRows, bench  # noqa: E402
from machine_stalls import MachineStalls, Unwatched  # noqa: E402
from screen_damage import ScreenDamage  # noqa: E402
from start_bench import (RECORDS, WITH_RECORDS, clear_reports, host_policy, profile_env, reports,  # noqa: E402
                         service_and_tray)
from processes import descendants, running  # noqa: E402  (on the path start_bench sets)

FRAME_MS = 1000 / 60
# Every interaction within two frames, a day selection within one.
INTERACTION_MS = 2 * FRAME_MS
DAY_SELECTION_MS = FRAME_MS
# What an input may wait in the first seconds after start and just after a save.
EARLY_MS = 50
EARLY_DELAYS_S = (0.5, 1, 2)
AFTER_SAVE_S = 0.1
REQUEST_IDS = itertools.count(1)
# How long after the page has settled the first damage may still be on its way.
DAMAGE_GRACE_S = 2.0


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


def sleep_until(epoch_ms):
    time.sleep(max(0.0, epoch_ms / 1000 - time.time()))


class Page:
    """A window's page, through the driver that the report hook carries requests to;
    its inputs timed to the screen within `area` (the window, in root coordinates)."""

    def __init__(self, url, input_, damage=None, area=None):
        self.url, self.input, self.damage, self.area = url, input_, damage, area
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
        """Stores these records (None: none) in the running page's profile and waits for the page to settle."""
        self.ask("load", records=records_file)
        return self.ready()

    def ready(self):
        """Waits until the page has shown its calendar and settled; answers the events it holds."""
        ready = self.ask("ready", "input-ready", timeout=120)
        self.clear()
        return ready["events"]

    def labelled_at(self, timeout=60):
        """When the page first showed a labelled calendar (epoch ms), as the start observer reported it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = next((r for r in reports(self.url) if r.get("kind") == "start"), None)
            if found:
                return found["labelled"]
            time.sleep(0.02)
        raise Failed("the page showed no labelled calendar")

    def calibrate(self, window_x, window_y):
        """The page's offset on the screen, from where a real pointer move lands in it.
        The pointer moves until the page has seen it, so this may come before the page is ready."""
        request = next(REQUEST_IDS)
        post(self.url, {"kind": "input", "id": request, "action": "calibrate"})
        deadline = time.monotonic() + 60
        while True:
            screen = (window_x + 200, window_y + 200)
            self.input.move(*screen)
            self.input.move(screen[0] + 1, screen[1] + 1)
            try:
                seen = self.answer(request, "input-calibrated", timeout=0.5)
                break
            except Failed:
                if time.monotonic() > deadline:
                    raise
        self.offset = (screen[0] + 1 - seen["x"], screen[1] + 1 - seen["y"])

    def point_at(self, target, arg=None):
        where = self.ask("where", "input-where", target=target, arg=arg)
        self.input.move(self.offset[0] + where["x"], self.offset[1] + where["y"])
        time.sleep(0.1)

    def arm(self, done, arg=None, on=None):
        """Readies the page to time the next input (of kind `on`, "mousedown" or "keydown",
        when given) to `done`, the driver's test of its result; answers the request."""
        request = next(REQUEST_IDS)
        post(self.url, {"kind": "input", "id": request, "action": "time", "done": done, "arg": arg, "on": on})
        self.answer(request, "input-armed")
        return request

    def finish(self, request, sent, screen=True):
        """The armed input's figures, from `sent` (epoch ms): to the screen (None when
        no damage showed it, or `screen` is false), to the page's own paint and to its dispatch."""
        timed = self.answer(request, "input-timed", timeout=60)
        # The earliest the result can be drawn: the first frame after the last change.
        drawn_from = timed.get("resultFrameAt") or timed["paintAt"]
        screen_at = None
        if screen and self.damage is not None:
            deadline = time.monotonic() + DAMAGE_GRACE_S
            while (screen_at := self.damage.first_after(drawn_from, self.area)) is None and time.monotonic() < deadline:
                time.sleep(0.05)
        # What that drawing covered: its bounding box and pixels (the day floor reads them).
        box, pixels = self.damage.frame_at(screen_at, self.area) if screen_at is not None else (None, 0)
        figure = {"ms": screen_at - sent if screen_at is not None else None, "page_ms": timed["paintAt"] - sent,
                  "dispatch_ms": timed["inputAt"] - sent, "planning": timed["planning"], "box": box, "pixels": pixels,
                  "span": (sent, screen_at if screen_at is not None else timed["paintAt"])}
        if os.environ.get("INPUT_BENCH_TRACE"):
            print({k: v for k, v in figure.items() if k != "planning"},
                  timed["changes"], timed["measures"], timed.get("frames"), file=sys.stderr)
        self.clear()
        if self.damage is not None:
            self.damage.forget_before(sent)
        return figure

    def timed(self, send, done, arg=None, screen=True):
        """Times one input: `send` sends it and answers when it was sent. With `screen`
        false, only waits for its result."""
        request = self.arm(done, arg)
        time.sleep(0.2)
        return self.finish(request, send(), screen)

    def click(self, target, done, arg=None, screen=True):
        """A click on the driver's `target` (with `arg`), timed to `done` (with the same)."""
        self.point_at(target, arg)
        return self.timed(self.input.click, done, arg, screen)


def find_window(pid):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.05)
    raise Failed("the window did not show")


def window_area(wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True, check=True)
    values = dict(line.split("=") for line in out.stdout.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def copy_profile(profile):
    home = tempfile.mkdtemp()
    shutil.rmtree(home)
    # The runtime folder holds the last run's sockets and pipes: a run makes its own.
    shutil.copytree(profile, home, symlinks=True, ignore=lambda folder, _: ["runtime"] if folder == profile else [])
    return home


def no_caret_blink(home):
    """A caret that blinks draws on its own; in the bench it would pass for an input's result."""
    settings = os.path.join(home, "config", "gtk-3.0")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "settings.ini"), "w") as f:
        f.write("[Settings]\ngtk-cursor-blink = false\n")


class WindowLife:
    """One run of a program showing the page, on its own copy of a profile: a new
    process and page, so every open in it is the first since the program started.
    Entering answers once its window shows and the pointer is calibrated (from
    `layout` when given, at once); the page may still be starting."""

    def __init__(self, command, url, profile, input_, damage, layout=None):
        self.command, self.url, self.profile, self.input, self.damage = command, url, profile, input_, damage
        self.layout = layout

    def __enter__(self):
        self.home = copy_profile(self.profile)
        no_caret_blink(self.home)
        self.process = start_session(self.command, self.url, self.home)
        try:
            wid = find_window(self.process.pid)
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
            area = window_area(wid)
            self.page = Page(self.url, self.input, self.damage, area)
            if self.layout:
                self.page.offset = (area[0] + self.layout.inner[0], area[1] + self.layout.inner[1])
            else:
                self.page.calibrate(*area[:2])
        except BaseException:
            self.__exit__()
            raise
        return self.page

    def __exit__(self, *_):
        stop(self.process)
        shutil.rmtree(self.home, ignore_errors=True)


def start_session(command, url, home):
    """Starts a program whose page's driver will take requests (the session's mark comes first)."""
    clear_reports(url)
    post(url, {"kind": "input-session"})
    quiet = None if os.environ.get("INPUT_BENCH_TRACE") else subprocess.DEVNULL
    return subprocess.Popen(command, env=profile_env(home), stdout=quiet, stderr=quiet)


def stop(process):
    """Ends the program and waits for its engine's processes too: the storage process
    outlives the window for a moment and folds its write-ahead log into local storage
    as it goes, so a profile copied before it has gone may lose files mid-copy."""
    engine = [pid for pid, _ in descendants(process.pid)]
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    deadline = time.monotonic() + 20
    while any(running(pid) for pid in engine) and time.monotonic() < deadline:
        time.sleep(0.05)


def seeded_profile(command, url, records_file, input_=None):
    """A profile whose page has stored these records (None: none) and the bench's settings."""
    home = tempfile.mkdtemp()
    process = start_session(command, url, home)
    try:
        find_window(process.pid)
        page = Page(url, input_)
        page.ready()
        held = page.seed(records_file)
        expected = RECORDS["events"] if records_file else 0
        if held != expected:
            raise Failed(f"the seeded profile holds {held} events, not {expected}")
        # Local storage reaches the disk a moment after the page writes it.
        time.sleep(3)
    finally:
        stop(process)
    return home


class Layout:
    """Where the page sits in the host's window and where the early inputs' targets are in
    the page: the same in every life, and learnt once, so that a life's first input is
    ready before its page is."""

    def __init__(self, page):
        self.inner = (page.offset[0] - page.area[0], page.offset[1] - page.area[1])
        self.targets = {}
        for target in ("search", "eventsTab"):
            where = page.ask("where", "input-where", target=target)
            self.targets[target] = (where["x"], where["y"])


def early(page, layout, target, done, delay_s):
    """One input at `delay_s` after the first labelled calendar, the pointer already in place."""
    x, y = layout.targets[target]
    page.input.move(page.offset[0] + x, page.offset[1] + y)
    request = page.arm(done)
    at = page.labelled_at() + delay_s * 1000
    sleep_until(at)
    sent = page.input.click()
    return {**page.finish(request, sent), "late_ms": sent - at}


def settle(page, events):
    stored = page.ready()
    if stored != events:
        raise Failed(f"the profile holds {stored} events, not {events}")


def longest_task(page):
    """The life's longest main-thread task as the page tells it (traced with its span, epoch ms)."""
    task = page.ask("longestTask", "input-longest-task")
    if os.environ.get("INPUT_BENCH_TRACE"):
        print("longest task", task, file=sys.stderr)
    return task


def events_life(page, layout, figures, count, events, delay_s):
    """The search sheet at `delay_s`; then the Events tab's first open, the New-event
    sheet's first open, the first save of a new event, and a click 100 ms after a second save."""
    figures[("early-search", count, delay_s)].append(early(page, layout, "search", "searchShown", delay_s))
    page.timed(lambda: page.input.key("Escape"), "searchClosed", screen=False)
    settle(page, events)
    figures[("events-tab", count)].append(page.click("eventsTab", "eventsShown"))
    figures[("new-event", count)].append(page.click("newEvent", "sheetOpen"))
    page.click("titleField", "anything", screen=False)
    subprocess.run(["xdotool", "type", "--delay", "30", "Bench event"], check=True)
    time.sleep(0.5)
    figures[("save", count)].append(page.timed(lambda: page.input.key("Return"), "sheetClosed"))
    time.sleep(1)
    page.click("newEvent", "sheetOpen", screen=False)
    page.click("titleField", "anything", screen=False)
    subprocess.run(["xdotool", "type", "--delay", "30", "Second event"], check=True)
    # The pointer waits on "new event" under the sheet, the caret in its title.
    page.point_at("newEvent")
    time.sleep(0.5)
    request = page.arm("sheetOpen", on="mousedown")
    time.sleep(0.2)
    saved = page.input.key("Return")
    sleep_until(saved + AFTER_SAVE_S * 1000)
    figures[("after-save", count)].append(page.finish(request, page.input.click()))
    figures[("longest-task", count)].append(longest_task(page))


def search_life(page, layout, figures, count, events, delay_s, life):
    """The Events tab at `delay_s`; then the search sheet's first open and first keystroke,
    two day selections and the control."""
    figures[("early-events", count, delay_s)].append(early(page, layout, "eventsTab", "eventsShown", delay_s))
    page.click("calendarTab", "calendarShown", screen=False)
    settle(page, events)
    figures[("search-open", count)].append(page.click("search", "searchShown"))
    figures[("first-keystroke", count)].append(page.timed(lambda: page.input.key("e"), "searchTyped", "e"))
    page.timed(lambda: page.input.key("Escape"), "searchClosed", screen=False)
    for day in (2 + life % 5, 20 + life % 5):
        figures[("day", count)].append(page.click("day", "daySelected", day))
    figures[("control", count)].append(page.click("monthTitle", "retitled"))
    figures[("longest-task", count)].append(longest_task(page))


def bare_control(args, url, profile, input_, damage, figures):
    """The control in a bare WebKitGTK window showing the same page, the settings stored first."""
    # A long settle: the window stays until the bench ends it.
    command = [args.window, url, host_policy(), "600"]
    with WindowLife(command, url, profile, input_, damage) as page:
        page.ready()
        figures["bare-control"].append(page.click("monthTitle", "retitled"))


def unseen(runs):
    return sum(1 for r in runs if r["ms"] is None)


def print_row(rows, name, runs, goal_ms, beside=None):
    """A row of input → screen times with its goal (None: a control, no goal). An input whose
    result never reached the screen is a failed action: the row says FAILED, with no figure."""
    lost = unseen(runs) + unseen(beside or [])
    if lost:
        rows.failed(name, f"{lost} of {len(runs) + len(beside or [])} inputs never reached the screen")
        return
    times = sorted(r["ms"] for r in runs)
    middle = statistics.median(times)
    figures = {"engine": "WebKitGTK", "median_ms": round(middle, 1), "min_ms": round(times[0], 1),
               "max_ms": round(times[-1], 1), "runs": len(runs),
               "in_page_median_ms": round(statistics.median(r["page_ms"] for r in runs), 1),
               "dispatch_median_ms": round(statistics.median(r["dispatch_ms"] for r in runs), 1)}
    if "late_ms" in runs[0]:
        figures["sent_late_median_ms"] = round(statistics.median(r["late_ms"] for r in runs), 1)
    if beside:
        empty = statistics.median(r["ms"] for r in beside)
        figures.update(no_records_median_ms=round(empty, 1), ratio_to_no_records=round(middle / empty, 2))
    if goal_ms is None:
        bench(name, figures)
    else:
        # An input over its goal only by the time the machine itself was stopped in it is told apart.
        figures.update(goal_ms=round(goal_ms, 1),
                       over_goal=sum(1 for r in runs if r["ms"] - r["stalled_ms"] > goal_ms),
                       over_goal_only_by_machine_stalls=[
                           f"{round(r['ms'])} ms, {round(r['stalled_ms'])} of them stopped"
                           for r in runs if r["ms"] > goal_ms >= r["ms"] - r["stalled_ms"]])
        rows.row(name, figures, middle / goal_ms)


def print_longest_tasks(rows, name, lives, beside, stalls):
    """Each life's longest main-thread task after start-up (to within the driver's tick), with its
    goal: the page's, with the time the machine itself was stopped in a task taken out; as the
    page's timer saw them beside it."""
    longest = sorted(life["page_ms"] for life in lives)
    middle = statistics.median(longest)
    worst = max(lives, key=lambda life: life["ms"])
    told = lambda task: f"{round(task['ms'])} ms @{task['at']}: {'; '.join(task.get('what', [])) or '?'}"  # noqa: E731
    stopped, stops = stalls.longest()
    rows.row(name, {"engine": "WebKitGTK", "median_ms": round(middle, 1), "max_ms": round(longest[-1], 1),
                    "lives": len(longest), "goal_ms": EARLY_MS, "over_goal": sum(1 for ms in longest if ms > EARLY_MS),
                    "over_goal_were": [told(life["page_task"]) for life in lives if life["page_ms"] > EARLY_MS],
                    "as_timed_median_ms": round(statistics.median(life["ms"] for life in lives), 1),
                    "as_timed_max_ms": round(worst["ms"], 1), "as_timed_max_was": worst.get("what", []),
                    "over_goal_only_by_machine_stalls": [
                        f"{told(task)}; {round(task['stalled_ms'])} ms of it stopped"
                        for life in lives for task in life["tasks"] if task["ms"] > EARLY_MS >= task["ms"] - task["stalled_ms"]],
                    "machine_stalls_watched": stalls.told,
                    "machine_stalls_over_20_ms": stops, "machine_stall_longest_ms": round(stopped, 1),
                    "no_records_median_ms": round(statistics.median(life["page_ms"] for life in beside), 1)},
             middle / EARLY_MS)


def print_planning(name, saves):
    passes = [p for save in saves for p in save["planning"]]
    if not passes:
        bench(name, {"engine": "WebKitGTK", "passes": 0})
        return
    on_frame = sum(p["ms"] for p in passes if p["beforePaint"])
    total = sum(p["ms"] for p in passes)
    bench(name, {
        "engine": "WebKitGTK", "median_ms": round(statistics.median(p["ms"] for p in passes), 1),
        "max_ms": round(max(p["ms"] for p in passes), 1), "passes": len(passes),
        "passes_before_the_paint": sum(1 for p in passes if p["beforePaint"]),
        "share_before_the_paint": round(on_frame / total, 2) if total else 0.0})


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--host", "--window", "--web", "--damage-watch", "--records-writer"):
        parser.add_argument(option, required=True)
    parser.add_argument("--stall-watch", help="bench_stall_watch: tell the machine's own stops apart (a diagnostic)")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--lives", type=int, default=9,
                        help="rounds; each runs the host for each delay, kind and record count")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as web:
        # The bare window loads the page from the stand-in; the driver fetches the records from there too.
        shutil.copytree(args.web, web, dirs_exist_ok=True)
        subprocess.run([*shlex.split(args.records_writer), os.path.join(web, "records.json"),
                        str(RECORDS["events"]), str(RECORDS["reminders"])], check=True)
        with (service_and_tray(args.service, args.port, args.data, web) as url,
              ScreenDamage(args.damage_watch) as damage,
              MachineStalls(args.stall_watch) if args.stall_watch else Unwatched() as stalls):
            sys.exit(run_lives(args, url, damage, stalls))


def take_out_stalls(figures, stalls):
    """Each input's and each long task's time the machine itself was stopped in
    (`stalled_ms`), and each life's longest task of the page's: the longest once
    that time is taken out of every long task the driver kept (`page_ms`)."""
    for name, runs in figures.items():
        for run in runs:
            if name[0] == "longest-task":
                for task in run["tasks"]:
                    task["stalled_ms"] = stalls.within(*task["late"])
                run["stalled_ms"] = stalls.within(*run["late"]) if run.get("late") else 0.0
                run["page_task"] = max([run, *run["tasks"]], key=lambda task: task["ms"] - task["stalled_ms"])
                run["page_ms"] = run["page_task"]["ms"] - run["page_task"]["stalled_ms"]
            else:
                run["stalled_ms"] = stalls.within(*run["span"])


def run_lives(args, url, damage, stalls):
    """Seeds a profile for each record count, then times the page lives, alternating
    counts; answers the exit status."""
    profiles = []
    leftovers = []
    rows = GoalRows()
    try:
        input_ = Input()
        host = [args.host]
        profiles = [("full", seeded_profile(host, url, "records.json", input_), RECORDS["events"]),
                    ("empty", seeded_profile(host, url, None, input_), 0)]
        leftovers.extend(profile for _, profile, _ in profiles)
        bare_profile = seeded_profile([args.window, url, host_policy(), "600"], url, None, input_)
        leftovers.append(bare_profile)
        figures = {(what, count): [] for what in ("events-tab", "new-event", "save", "after-save", "search-open",
                                                  "first-keystroke", "day", "control", "longest-task")
                   for count in ("full", "empty")}
        figures.update({(what, count, delay): [] for what in ("early-search", "early-events")
                        for count in ("full", "empty") for delay in EARLY_DELAYS_S})
        figures["bare-control"] = []
        with WindowLife(host, url, profiles[0][1], input_, damage) as page:
            settle(page, profiles[0][2])
            layout = Layout(page)
        for life in range(args.lives):
            # Alternating, so a slow spell of the shared machine falls on both counts alike.
            for delay in EARLY_DELAYS_S:
                for count, profile, events in profiles:
                    with WindowLife(host, url, profile, input_, damage, layout) as page:
                        events_life(page, layout, figures, count, events, delay)
                    with WindowLife(host, url, profile, input_, damage, layout) as page:
                        search_life(page, layout, figures, count, events, delay, life)
            bare_control(args, url, bare_profile, input_, damage, figures)
        take_out_stalls(figures, stalls)
        full = lambda *what: figures[(what[0], "full", *what[1:])]  # noqa: E731
        empty = lambda *what: figures[(what[0], "empty", *what[1:])]  # noqa: E731
        to_screen = f"({WITH_RECORDS}) → screen"
        print_row(rows, f"webkit: Events tab, first open {to_screen}", full("events-tab"), INTERACTION_MS,
                  empty("events-tab"))
        print_row(rows, f"webkit: New-event sheet, first open {to_screen}", full("new-event"), INTERACTION_MS,
                  empty("new-event"))
        print_row(rows, f"webkit: save one new event, Enter → sheet closed {to_screen}", full("save"),
                  INTERACTION_MS, empty("save"))
        print_row(rows, f"webkit: click on new event 100 ms after a save {to_screen}", full("after-save"),
                  EARLY_MS, empty("after-save"))
        print_row(rows, f"webkit: search sheet, first open {to_screen}", full("search-open"), INTERACTION_MS,
                  empty("search-open"))
        print_row(rows, f"webkit: search, first keystroke {to_screen}", full("first-keystroke"), INTERACTION_MS,
                  empty("first-keystroke"))
        print_row(rows, f"webkit: day selection {to_screen}", full("day"), DAY_SELECTION_MS, empty("day"))
        for delay in EARLY_DELAYS_S:
            print_row(rows, f"webkit: search sheet opened {delay} s after the first labelled calendar {to_screen}",
                      full("early-search", delay), EARLY_MS, empty("early-search", delay))
            print_row(rows, f"webkit: Events tab opened {delay} s after the first labelled calendar {to_screen}",
                      full("early-events", delay), EARLY_MS, empty("early-events", delay))
        print_row(rows, f"webkit: control, a click that sets one short text again {to_screen}", full("control"),
                  None, empty("control"))
        print_row(rows, "webkit: control in a bare WebKitGTK window, the same click (no records) → screen",
                  figures["bare-control"], None)
        print_longest_tasks(rows, f"webkit: longest main-thread task of a life after the first labelled calendar "
                            f"({WITH_RECORDS})", full("longest-task"), empty("longest-task"), stalls)
        print_planning(f"webkit: notification planning per save ({WITH_RECORDS})", full("save"))
        return rows.exit_status()
    except Failed as error:
        print(f"FAILED input bench: {error}", flush=True)
        return 1
    finally:
        for profile in leftovers:
            shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
