"""Start-up and memory: the real host (tidewell-bench-host: the host and front
end as shipped, plus an observer script that reports first paint and the
labelled grid to the stand-in's report hook) beside a bare WebKitGTK window
(bench_window) loading the same page, observer included, from the stand-in
service, with the compositing setting the host picks here. Both figures come
from the observer, so the two are taken alike. Host and bare-window runs
alternate, each from a new profile (cold) and then the same one again (warm);
times count from the spawn of the process (to the start of the page's load,
its first paint and its labelled grid), resident memory (the process and
its engine processes) is taken the same time after the spawn for both.
One run's ratio of host to bare window varies by ±10 % on this kind of
machine, so the times come from many runs; memory, which varies little,
from the first few of them. Then the host alone with a profile that holds
5,000 events and 2,000 reminders beside one that holds none (both with the
same settings, stored through the page as the input bench does, each run on
a fresh copy), alternating, timed to the screen: from the spawn to the first
X damage of the window (bench_damage_watch) from the frame after the labels
were put in. The first labelled calendar with records may take at most 1.1
times as long as without (the goal; a row that misses it prints FAILED and
the bench ends non-zero); the page's own times stay beside it. A cold run always lasts as long as a memory run,
so the page has stored what it downloads before the warm run reads it; a
warm run ends at its labelled grid unless its memory is taken.
min/median/max. One BENCH line per figure, each with its ratio (the median
of the runs' own ratios): the host's over the bare window's, and warm over
cold. Run under Xvfb and a session bus (scripts/bench does).
  start_bench.py --service BIN --data DIR --web DIR --window BIN --host BIN --damage-watch BIN
                 --records-writer CMD --port PORT
                 [--runs N] [--memory-runs M] [--with-records-only]"""
import argparse
import contextlib
import glob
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
HOST_E2E = os.path.join(HERE, "..", "tests", "host-e2e")
sys.path.insert(0, HOST_E2E)
from processes import descendants  # noqa: E402  (shared with the host end-to-end tests)
sys.path.insert(0, HERE)
from bench_rows import GoalRows, bench  # noqa: E402
from screen_damage import ScreenDamage  # noqa: E402
# Memory is taken this long after the spawn, for the host and the bare window alike.
SETTLE_SECONDS = 8
LABELS_TIMEOUT_SECONDS = 60
# How long after the labels' frame its damage may still be on its way.
DAMAGE_GRACE_SECONDS = 2.0
# Between runs, so the engine processes of one have ended before the next starts.
QUIET_SECONDS = 0.5
# The records of the with-records profiles, here and in the input bench.
RECORDS = {"events": 5000, "reminders": 2000}
WITH_RECORDS = f"{RECORDS['events']:,} events + {RECORDS['reminders']:,} reminders"
# The first labelled calendar with the records, at most this times the time without.
WITH_RECORDS_GOAL = 1.1


def profile_env(home):
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_RUNTIME_DIR=runtime)


def tree_rss_kb(root):
    total = 0
    for pid in [root, *(pid for pid, _ in descendants(root))]:
        try:
            with open(f"/proc/{pid}/status") as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total


def spread(values, unit):
    values = sorted(values)
    return {f"min_{unit}": round(values[0], 1), f"median_{unit}": round(statistics.median(values), 1),
            f"max_{unit}": round(values[-1], 1), "runs": len(values)}


def host_policy():
    """The policy the host picks: compositing off where no GPU render node exists."""
    return "default" if glob.glob("/dev/dri/renderD*") else "never"


def reports(url):
    with urllib.request.urlopen(url + "_test/reports", timeout=5) as answer:
        return [json.loads(text) for text in json.load(answer)]


def clear_reports(url):
    urllib.request.urlopen(urllib.request.Request(url + "_test/reports", method="DELETE"), timeout=5).read()


def start_report(url):
    return next((r for r in reports(url) if r.get("kind") == "start"), None)


def since_spawn(report, spawned):
    """The observer's epoch times, counted from the spawn."""
    spawned_ms = spawned * 1000
    return {"page_start_ms": report["origin"] - spawned_ms,
            "first_paint_ms": report["paint"] - spawned_ms if report["paint"] else None,
            "labelled_ms": report["labelled"] - spawned_ms,
            "labelled_drawn_ms": report["labelledDrawn"] - spawned_ms}


def labels_on_screen_ms(damage, pid, report, spawned):
    """From the spawn to the first damage of the host's window from the frame after the
    labels were put in (the input bench's rule for an input's result), or None."""
    from input_bench import find_window, window_area
    area = window_area(find_window(pid))
    deadline = time.monotonic() + DAMAGE_GRACE_SECONDS
    while (at := damage.first_after(report["labelledFrame"], area)) is None and time.monotonic() < deadline:
        time.sleep(0.05)
    return at - spawned * 1000 if at is not None else None


def run_bare_window(window, url, policy, home, settle, memory):
    """As run_host; the window itself waits for the labelled grid and takes its memory."""
    clear_reports(url)
    spawned = time.time()
    out = subprocess.run([window, url, policy, str(SETTLE_SECONDS if settle else 0)], env=profile_env(home),
                         capture_output=True, text=True, timeout=120).stdout
    result = json.loads(out.strip().splitlines()[-1])
    report = start_report(url)
    if report is None or result["labelled_ms"] < 0:
        raise RuntimeError("the bare window showed no labelled grid")
    return {**since_spawn(report, spawned), "rss_mb": result["rss_kb"] / 1024 if memory else None}


def run_host(host_bin, url, home, settle, memory, damage=None):
    """Spawn to first paint and to a labelled grid, as the observer reports them (and, given
    the screen's damage, to the labels on the screen); then, if asked, a wait until
    SETTLE_SECONDS after the spawn and the memory of the host and its engine processes."""
    clear_reports(url)
    spawned = time.time()
    host = subprocess.Popen([host_bin], env=profile_env(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = spawned + LABELS_TIMEOUT_SECONDS
        report = None
        while report is None and time.time() < deadline:
            report = start_report(url)
            time.sleep(0.05)
        if report is None:
            raise RuntimeError("the host showed no labelled grid")
        on_screen = labels_on_screen_ms(damage, host.pid, report, spawned) if damage is not None else None
        if settle:
            time.sleep(max(0.0, spawned + SETTLE_SECONDS - time.time()))
        rss_mb = tree_rss_kb(host.pid) / 1024 if memory else None
    finally:
        host.send_signal(signal.SIGTERM)
        host.wait(timeout=20)
    return {**since_spawn(report, spawned), "rss_mb": rss_mb, "labelled_screen_ms": on_screen}


def timings(results):
    paints = [r["first_paint_ms"] for r in results if r["first_paint_ms"] is not None]
    return {"page_start_median_ms": round(statistics.median(r["page_start_ms"] for r in results), 1),
            **({f"first_paint_{k}": v for k, v in spread(paints, "ms").items()} if paints else {}),
            **{f"labelled_grid_{k}": v for k, v in spread([r["labelled_ms"] for r in results], "ms").items()}}


@contextlib.contextmanager
def service_and_tray(service_bin, port, data, web):
    """The stand-in with its report hook, serving `web`, and the tray watcher the host
    needs, both answering when this enters; both ended when it exits."""
    url = f"http://127.0.0.1:{port}/"
    service = subprocess.Popen([service_bin, "--port", str(port), "--data", data, "--web", web, "--test-hooks"],
                               stdout=subprocess.DEVNULL)
    watcher = subprocess.Popen([sys.executable, os.path.join(HOST_E2E, "tray_watcher.py")],
                               stdout=subprocess.PIPE, text=True)
    try:
        watcher.stdout.readline()
        for _ in range(100):
            try:
                urllib.request.urlopen(url, timeout=1).read()
                break
            except OSError:
                time.sleep(0.1)
        yield url
    finally:
        service.terminate()
        service.wait(timeout=10)
        watcher.terminate()
        watcher.wait(timeout=10)


def records_row(args, url, rows, damage):
    """The host's start with the records beside its start without, on seeded profiles, to
    the labels on the screen."""
    # The input bench stores records through the page's driver; its profiles are the same here.
    from input_bench import copy_profile, seeded_profile
    profiles = {}
    try:
        profiles = {"records": seeded_profile([args.host], url, "records.json"),
                    "empty": seeded_profile([args.host], url, None)}
        runs = {which: [] for which in profiles}
        for run in range(args.runs):
            for which in (("records", "empty") if run % 2 == 0 else ("empty", "records")):
                home = copy_profile(profiles[which])
                try:
                    runs[which].append(run_host(args.host, url, home, settle=False, memory=False, damage=damage))
                finally:
                    shutil.rmtree(home, ignore_errors=True)
                time.sleep(QUIET_SECONDS)
    finally:
        for home in profiles.values():
            shutil.rmtree(home, ignore_errors=True)
    name = f"start.host.with-records ({WITH_RECORDS})"
    if any(r["labelled_screen_ms"] is None for which in runs for r in runs[which]):
        rows.failed(name, "a start whose labels never reached the screen")
        return
    pairs = list(zip(runs["records"], runs["empty"]))

    def ratio(key):
        return statistics.median(r[key] / e[key] for r, e in pairs)

    def median(which, key):
        return round(statistics.median(r[key] for r in runs[which]), 1)

    # Beside the goal, as diagnostics: the same in the page, when the labels were put in
    # and at the end of the frame that draws them.
    rows.row(name, {
        **timings(runs["records"]),
        "labelled_screen_median_ms": median("records", "labelled_screen_ms"),
        "empty_profile_labelled_screen_median_ms": median("empty", "labelled_screen_ms"),
        "labelled_screen_ratio_to_empty_profile": round(ratio("labelled_screen_ms"), 2),
        "goal_ratio_to_empty_profile": WITH_RECORDS_GOAL,
        "empty_profile_labelled_grid_median_ms": median("empty", "labelled_ms"),
        "labelled_grid_ratio_to_empty_profile": round(ratio("labelled_ms"), 2),
        "labelled_drawn_median_ms": median("records", "labelled_drawn_ms"),
        "empty_profile_labelled_drawn_median_ms": median("empty", "labelled_drawn_ms"),
        "labelled_drawn_ratio_to_empty_profile": round(ratio("labelled_drawn_ms"), 2)},
        ratio("labelled_screen_ms") / WITH_RECORDS_GOAL)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--web", "--window", "--host", "--damage-watch", "--records-writer"):
        parser.add_argument(option, required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--memory-runs", type=int, default=5)
    parser.add_argument("--with-records-only", action="store_true",
                        help="only the start with records beside the start without")
    args = parser.parse_args()
    rows = GoalRows()
    with tempfile.TemporaryDirectory() as web:
        # The page as the bare window loads it, and the records the seeded profile stores.
        shutil.copytree(args.web, web, dirs_exist_ok=True)
        subprocess.run([*shlex.split(args.records_writer), os.path.join(web, "records.json"),
                        str(RECORDS["events"]), str(RECORDS["reminders"])], check=True)
        with service_and_tray(args.service, args.port, args.data, web) as url:
            if not args.with_records_only:
                beside_bare_window(args, url)
            with ScreenDamage(args.damage_watch) as damage:
                records_row(args, url, rows, damage)
    sys.exit(rows.exit_status())


def beside_bare_window(args, url):
    """The host beside the bare window, cold and warm, with memory."""
    policy = host_policy()
    runs = {(who, kind): [] for who in ("host", "bare") for kind in ("cold", "warm")}
    for run in range(args.runs):
        # Host and bare window one after the other at each step, in
        # alternating order, so a slow spell of the machine falls on both
        # alike; each keeps its own profile from its cold start to its warm one.
        order = ("host", "bare") if run % 2 == 0 else ("bare", "host")
        with tempfile.TemporaryDirectory() as host_home, tempfile.TemporaryDirectory() as bare_home:
            for kind in ("cold", "warm"):
                for who in order:
                    memory = run < args.memory_runs
                    settle = memory or kind == "cold"
                    result = (run_host(args.host, url, host_home, settle, memory) if who == "host"
                              else run_bare_window(args.window, url, policy, bare_home, settle, memory))
                    time.sleep(QUIET_SECONDS)
                    runs[(who, kind)].append(result)

    def ratio(key, a, b):
        """The median of the runs' own ratios of `key`: run a over run b."""
        pairs = [x[key] / y[key] for x, y in zip(runs[a], runs[b]) if x[key] and y[key]]
        return round(statistics.median(pairs), 2)

    median = lambda who, kind, key: statistics.median(  # noqa: E731
        r[key] for r in runs[(who, kind)] if r[key] is not None)
    for kind in ("cold", "warm"):
        warm = kind == "warm"
        bench(f"start.bare-window.{kind}", {
            **timings(runs[("bare", kind)]), "compositing": policy,
            **({"labelled_grid_ratio_to_cold": ratio("labelled_ms", ("bare", "warm"), ("bare", "cold"))}
               if warm else {})})
        bench(f"start.host.{kind}", {
            **timings(runs[("host", kind)]), "compositing": policy,
            "bare_window_first_paint_median_ms": round(median("bare", kind, "first_paint_ms"), 1),
            "first_paint_ratio_to_bare": ratio("first_paint_ms", ("host", kind), ("bare", kind)),
            "bare_window_labelled_grid_median_ms": round(median("bare", kind, "labelled_ms"), 1),
            "labelled_grid_ratio_to_bare": ratio("labelled_ms", ("host", kind), ("bare", kind)),
            **({"labelled_grid_ratio_to_cold": ratio("labelled_ms", ("host", "warm"), ("host", "cold"))}
               if warm else {})})
        bench(f"start.host-memory.{kind}", {
            **spread([r["rss_mb"] for r in runs[("host", kind)] if r["rss_mb"] is not None], "rss_mb"),
            "compositing": policy,
            "bare_window_median_rss_mb": round(median("bare", kind, "rss_mb"), 1),
            "ratio_to_bare": ratio("rss_mb", ("host", kind), ("bare", kind))})


if __name__ == "__main__":
    main()
