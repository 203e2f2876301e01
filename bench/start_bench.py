"""Start-up and memory: a bare WebKitGTK window (bench_window) loading the
built page from the stand-in service, with the engine's default
hardware-acceleration policy and with compositing off, each from a cold and
a warm profile; and the real host's resident memory (host and engine
processes) beside the bare window's. Several runs; min/median/max. One BENCH
line per figure. Run under Xvfb and a session bus (scripts/bench does).
  start_bench.py --service BIN --data DIR --web DIR --window BIN --host BIN --port PORT [--runs N]"""
import argparse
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
HOST_SETTLE_SECONDS = 8


def profile_env(home):
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_RUNTIME_DIR=runtime)


def tree_rss_kb(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry))
    total, queue = 0, [root]
    while queue:
        pid = queue.pop()
        queue.extend(children.get(pid, []))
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


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--web", "--window", "--host"):
        parser.add_argument(option, required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    url = f"http://127.0.0.1:{args.port}/"
    service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data, "--web", args.web],
                               stdout=subprocess.DEVNULL)
    watcher = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "tests", "host-e2e", "tray_watcher.py")],
                               stdout=subprocess.PIPE, text=True)
    try:
        watcher.stdout.readline()
        for _ in range(100):
            try:
                urllib.request.urlopen(url, timeout=1).read()
                break
            except OSError:
                time.sleep(0.1)
        bare_rss = {}
        for policy in ("default", "never"):
            runs = {"cold": [], "warm": []}
            for _ in range(args.runs):
                with tempfile.TemporaryDirectory() as home:
                    for kind in ("cold", "warm"):
                        out = subprocess.run([args.window, url, policy], env=profile_env(home), capture_output=True,
                                             text=True, timeout=120).stdout
                        runs[kind].append(json.loads(out.strip().splitlines()[-1]))
            for kind, results in runs.items():
                bench(f"start.bare-window.{policy}-compositing.{kind}", {
                    **{f"first_paint_{k}": v for k, v in spread([r["first_paint_ms"] for r in results], "ms").items()},
                    **{f"labelled_grid_{k}": v for k, v in spread([r["labelled_ms"] for r in results], "ms").items()},
                    "median_rss_mb": round(statistics.median(r["rss_kb"] for r in results) / 1024),
                })
                bare_rss[(policy, kind)] = statistics.median(r["rss_kb"] for r in results) / 1024
        for kind_runs in (args.runs,):
            host_rss = {"cold": [], "warm": []}
            for _ in range(kind_runs):
                with tempfile.TemporaryDirectory() as home:
                    for kind in ("cold", "warm"):
                        host = subprocess.Popen([args.host], env=profile_env(home), stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
                        time.sleep(HOST_SETTLE_SECONDS)
                        host_rss[kind].append(tree_rss_kb(host.pid) / 1024)
                        host.send_signal(signal.SIGTERM)
                        host.wait(timeout=20)
            for kind, values in host_rss.items():
                # The host picks compositing off where there is no GPU; compared with the bare window's default.
                bench(f"start.host-memory.{kind}", {**spread(values, "rss_mb"),
                                                     "bare_window_default_rss_mb": round(bare_rss[("default", kind)]),
                                                     "ratio": round(statistics.median(values) / bare_rss[("default", kind)], 2)})
    finally:
        service.terminate()
        service.wait(timeout=10)
        watcher.terminate()
        watcher.wait(timeout=10)


if __name__ == "__main__":
    main()
