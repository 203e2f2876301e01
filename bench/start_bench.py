"""Start-up and memory: a bare WebKitGTK window (bench_window) loading the
built page from the stand-in service, with the engine's default
hardware-acceleration policy and with compositing off, each from a cold and
a warm profile; and the real host (tidewell-bench-host: the host and front
end as shipped, plus an observer script that reports first paint and the
labelled grid to the stand-in's report hook) timed the same way, with its
resident memory (host and engine processes) beside the bare window's. Times
count from the spawn of the process. Several runs; min/median/max. One BENCH
line per figure. Run under Xvfb and a session bus (scripts/bench does).
  start_bench.py --service BIN --data DIR --web DIR --window BIN --host BIN --port PORT [--runs N]"""
import argparse
import glob
import json
import os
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
HOST_SETTLE_SECONDS = 8
LABELS_TIMEOUT_SECONDS = 60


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


def bench(name, figures):
    print("BENCH " + json.dumps({"bench": name, **figures}), flush=True)


def host_policy():
    """The policy the host picks: compositing off where no GPU render node exists."""
    return "default" if glob.glob("/dev/dri/renderD*") else "never"


def reports(url):
    with urllib.request.urlopen(url + "_test/reports", timeout=5) as answer:
        return [json.loads(text) for text in json.load(answer)]


def clear_reports(url):
    urllib.request.urlopen(urllib.request.Request(url + "_test/reports", method="DELETE"), timeout=5).read()


def run_bare_window(window, url, policy, home):
    spawned_ms = time.time() * 1000
    out = subprocess.run([window, url, policy], env=profile_env(home), capture_output=True, text=True,
                         timeout=120).stdout
    result = json.loads(out.strip().splitlines()[-1])
    if result["labelled_ms"] < 0 or result["first_paint_ms"] < 0:
        raise RuntimeError("the bare window showed no labelled grid")
    since_spawn = result["started_epoch_ms"] - spawned_ms
    return {"first_paint_ms": result["first_paint_ms"] + since_spawn,
            "labelled_ms": result["labelled_ms"] + since_spawn, "rss_kb": result["rss_kb"]}


def run_host(host_bin, url, home):
    """Spawn to first paint and to a labelled grid, as the observer reports them; then the
    memory of the host and its engine processes once it has settled."""
    clear_reports(url)
    spawned = time.time()
    host = subprocess.Popen([host_bin], env=profile_env(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = spawned + LABELS_TIMEOUT_SECONDS
        report = None
        while report is None and time.time() < deadline:
            report = next((r for r in reports(url) if r.get("kind") == "start"), None)
            time.sleep(0.05)
        if report is None:
            raise RuntimeError("the host showed no labelled grid")
        time.sleep(max(0.0, spawned + HOST_SETTLE_SECONDS - time.time()))
        rss_mb = tree_rss_kb(host.pid) / 1024
    finally:
        host.send_signal(signal.SIGTERM)
        host.wait(timeout=20)
    spawned_ms = spawned * 1000
    return {"first_paint_ms": report["paint"] - spawned_ms if report["paint"] else None,
            "labelled_ms": report["labelled"] - spawned_ms, "rss_mb": rss_mb}


def timings(results):
    paints = [r["first_paint_ms"] for r in results if r["first_paint_ms"] is not None]
    return {**({f"first_paint_{k}": v for k, v in spread(paints, "ms").items()} if paints else {}),
            **{f"labelled_grid_{k}": v for k, v in spread([r["labelled_ms"] for r in results], "ms").items()}}


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--web", "--window", "--host"):
        parser.add_argument(option, required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    url = f"http://127.0.0.1:{args.port}/"
    service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data, "--web", args.web,
                                "--test-hooks"], stdout=subprocess.DEVNULL)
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
        bare = {}
        for policy in ("default", "never"):
            runs = {"cold": [], "warm": []}
            for _ in range(args.runs):
                with tempfile.TemporaryDirectory() as home:
                    for kind in ("cold", "warm"):
                        runs[kind].append(run_bare_window(args.window, url, policy, home))
            for kind, results in runs.items():
                bench(f"start.bare-window.{policy}-compositing.{kind}", {
                    **timings(results), "median_rss_mb": round(statistics.median(r["rss_kb"] for r in results) / 1024)})
                bare[(policy, kind)] = {
                    "first_paint_ms": statistics.median(r["first_paint_ms"] for r in results),
                    "labelled_ms": statistics.median(r["labelled_ms"] for r in results),
                    "rss_mb": statistics.median(r["rss_kb"] for r in results) / 1024}
        host_runs = {"cold": [], "warm": []}
        for _ in range(args.runs):
            with tempfile.TemporaryDirectory() as home:
                for kind in ("cold", "warm"):
                    host_runs[kind].append(run_host(args.host, url, home))
        policy = host_policy()
        for kind, results in host_runs.items():
            labelled = statistics.median(r["labelled_ms"] for r in results)
            same = bare[(policy, kind)]
            bench(f"start.host.{kind}", {
                **timings(results),
                "bare_window_policy": policy,
                "bare_window_first_paint_median_ms": round(same["first_paint_ms"], 1),
                "ratio_to_bare_first_paint": round(labelled / same["first_paint_ms"], 2),
                "bare_window_labelled_grid_median_ms": round(same["labelled_ms"], 1),
                "ratio_to_bare_labelled_grid": round(labelled / same["labelled_ms"], 2)})
            rss = [r["rss_mb"] for r in results]
            # The host picks compositing off where there is no GPU; compared with the bare window's default.
            bench(f"start.host-memory.{kind}", {**spread(rss, "rss_mb"),
                                                 "bare_window_default_rss_mb": round(bare[("default", kind)]["rss_mb"]),
                                                 "ratio": round(statistics.median(rss) / bare[("default", kind)]["rss_mb"], 2)})
    finally:
        service.terminate()
        service.wait(timeout=10)
        watcher.terminate()
        watcher.wait(timeout=10)


if __name__ == "__main__":
    main()
