"""The stand-in service's static answers beside nginx serving the same bytes,
measured by wrk (Debian's package) on cores of its own: both servers are held
to half of the machine's cores (nginx with one worker per core) and wrk runs
on the other half, so the loader never takes the servers' time. Year-file
and holiday-dataset requests per second and the 99th percentile of answer
times with 8, 64, 256 and 1,000 keep-alive clients, in alternating rounds
(median of the rounds; `ratio` is the service's rate over nginx's,
`p99_ratio` its p99 over nginx's). Then the time of a request beside 400
idle connections and beside 400 slow senders (`ratio` is its time over the
same request's with none beside it), and the service's resident memory per
idle connection. One BENCH line per figure.
  service_bench.py --service BIN --data DIR --port PORT [--service-label TEXT]"""
import argparse
import os
import resource
import shutil
import socket
import statistics
import subprocess
import tempfile
import threading
import time
import urllib.request

from account_load import memory_mb
from bench_rows import bench, failed

ROUNDS = 3
SECONDS = 3
CLIENTS = (8, 64, 256, 1000)
IDLE_CONNECTIONS = 5000
YEAR = "en-utc8/years/2026.json.gz"
CROWD = 400
TIMED_REQUESTS = 20

NGINX_CONF = """daemon off;
master_process on;
worker_processes {workers};
pid {root}/nginx.pid;
error_log {root}/error.log;
events {{ worker_connections 4096; }}
http {{
  access_log off;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 1000;
  open_file_cache max=100;
  client_body_temp_path {root}/tmp;
  proxy_temp_path {root}/tmp;
  fastcgi_temp_path {root}/tmp;
  uwsgi_temp_path {root}/tmp;
  scgi_temp_path {root}/tmp;
  types {{ application/octet-stream gz; application/json json; }}
  server {{
    listen 127.0.0.1:{port};
    root {root}/files;
  }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_up(url):
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=1).read()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"no answer from {url}")


def start_nginx(root, data, holidays):
    """nginx on a free loopback port serving the year file and the dataset from `root`."""
    files = os.path.join(root, "files")
    os.makedirs(os.path.join(files, os.path.dirname(YEAR)))
    os.makedirs(os.path.join(root, "tmp"))
    shutil.copyfile(os.path.join(data, YEAR), os.path.join(files, YEAR))
    with open(os.path.join(files, "holidays.json"), "wb") as f:
        f.write(holidays)
    # nginx's workers may run as another user: they must reach the files.
    for folder, _, _ in os.walk(root):
        os.chmod(folder, 0o755)
    port = free_port()
    with open(os.path.join(root, "nginx.conf"), "w") as f:
        f.write(NGINX_CONF.format(root=root, port=port, workers=len(SERVER_CORES)))
    nginx = subprocess.Popen(pinned(SERVER_CORES, [shutil.which("nginx") or "/usr/sbin/nginx", "-p", root,
                                                   "-c", "nginx.conf", "-e", os.path.join(root, "error.log")]))
    wait_up(f"http://127.0.0.1:{port}/holidays.json")
    return nginx, port


def split_cores():
    """Half of this process's cores for the servers, the other half for wrk."""
    cores = sorted(os.sched_getaffinity(0))
    half = max(1, len(cores) // 2)
    return cores[:half], cores[half:] or cores[:half]


SERVER_CORES, LOADER_CORES = split_cores()


def pinned(cores, command):
    return ["taskset", "-c", ",".join(map(str, cores)), *command]


def milliseconds(text):
    """wrk's "812.00us", "3.21ms", "1.02s" in milliseconds."""
    for unit, factor in (("us", 0.001), ("ms", 1.0), ("s", 1000.0), ("m", 60000.0)):
        if text.endswith(unit):
            return float(text[:-len(unit)]) * factor
    raise ValueError(text)


def load(port, path, clients):
    """wrk's requests per second, 50th and 99th percentile, and errors."""
    out = subprocess.run(pinned(LOADER_CORES, [
        "wrk", "--latency", "--timeout", "10s", "-t", str(min(len(LOADER_CORES), clients)), "-c", str(clients), "-d", f"{SECONDS}s",
        f"http://127.0.0.1:{port}{path}"]), capture_output=True, text=True, check=True).stdout
    figures = {"errors": 0}
    for line in out.splitlines():
        words = line.split()
        if line.startswith("Requests/sec:"):
            figures["requests_per_s"] = float(words[1])
        elif len(words) == 2 and words[0] in ("50%", "99%"):
            figures[f"p{words[0][:-1]}_ms"] = round(milliseconds(words[1]), 3)
        elif line.strip().startswith("Non-2xx"):
            figures["errors"] += int(words[-1])
        elif line.strip().startswith("Socket errors:"):
            figures["errors"] += sum(int(n.rstrip(",")) for n in words[3::2])
    if figures["errors"] or not figures.get("requests_per_s"):
        failed(f"wrk on {path} (port {port}, {clients} clients)",
               f"{figures['errors']} error answers, {figures.get('requests_per_s')} answers/s")
    return figures


def throughput(args, nginx_port, label):
    for what, ours_path, nginx_path in (("year-file", f"/datapack/{YEAR}", f"/{YEAR}"),
                                        ("holidays", "/api/v1/holidays?schema=1", "/holidays.json")):
        for clients in CLIENTS:
            ours, theirs = [], []
            for _ in range(ROUNDS):
                ours.append(load(args.port, ours_path, clients))
                theirs.append(load(nginx_port, nginx_path, clients))
            middle = lambda runs, key: statistics.median(r[key] for r in runs)  # noqa: E731
            rate, nginx_rate = middle(ours, "requests_per_s"), middle(theirs, "requests_per_s")
            p99, nginx_p99 = middle(ours, "p99_ms"), middle(theirs, "p99_ms")
            bench(f"service.{what}.{clients}-keep-alive-clients", {
                **({"build": label} if label else {}),
                "requests_per_s": round(rate), "p50_ms": middle(ours, "p50_ms"), "p99_ms": p99,
                "nginx_requests_per_s": round(nginx_rate), "nginx_p50_ms": middle(theirs, "p50_ms"),
                "nginx_p99_ms": nginx_p99, "rounds": ROUNDS, "loader": "wrk",
                "server_cores": len(SERVER_CORES), "loader_cores": len(LOADER_CORES),
                "ratio": round(rate / max(nginx_rate, 1), 2), "p99_ratio": round(p99 / max(nginx_p99, 0.001), 2)})


def idle_memory(service, port, label):
    """Resident memory per idle keep-alive connection (each asked once), and
    the time of a request on a new connection beside them all."""
    before = memory_mb(service.pid, "VmRSS")
    crowd = []
    try:
        for _ in range(IDLE_CONNECTIONS):
            s = socket.create_connection(("127.0.0.1", port), timeout=60)
            s.sendall(f"GET /datapack/index.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
            crowd.append(s)
        for s in crowd:
            s.recv(65536)
        time.sleep(0.5)
        held = memory_mb(service.pid, "VmRSS")
        times = [request_once(port, f"/datapack/{YEAR}")[0] for _ in range(TIMED_REQUESTS)]
    finally:
        for s in crowd:
            s.close()
    bench("service.memory-per-idle-connection", {
        **({"build": label} if label else {}),
        "kb_per_connection": round((held - before) * 1024 / IDLE_CONNECTIONS, 1), "connections": IDLE_CONNECTIONS,
        "rss_mb": round(held), "new_connection_median_ms": round(statistics.median(times), 2),
        "new_connection_max_ms": round(max(times), 2)})


def request_once(port, path):
    """Milliseconds for one GET on a new connection, to the last byte, and its status line's start."""
    start = time.perf_counter()
    answer = b""
    with socket.create_connection(("127.0.0.1", port), timeout=60) as s:
        s.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
        while chunk := s.recv(65536):
            if len(answer) < 16:
                answer += chunk
    return (time.perf_counter() - start) * 1000, answer[:16]


def requests_at_once(port, path):
    """The times of requests sent all at once, each on its own connection."""
    answers = []
    threads = [threading.Thread(target=lambda: answers.append(request_once(port, path)))
               for _ in range(TIMED_REQUESTS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    refused = [head for _, head in answers if not head.startswith(b"HTTP/1.1 200 ")]
    if refused or len(answers) < TIMED_REQUESTS:
        failed(f"GET {path} at once", f"{len(answers)} of {TIMED_REQUESTS} answered, not 200: {refused[:3]}")
    return [ms for ms, _ in answers]


def idle_crowd(port, path):
    """Open connections that ask nothing, as a browser's spare keep-alive ones."""
    crowd = [socket.create_connection(("127.0.0.1", port), timeout=60) for _ in range(CROWD)]
    time.sleep(0.5)
    return crowd, lambda: None


def slow_crowd(port, path):
    """Connections sending one request a byte at a time, a byte every 200 ms."""
    crowd = [socket.create_connection(("127.0.0.1", port), timeout=60) for _ in range(CROWD)]
    stop = threading.Event()

    def trickle():
        head = f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ".encode()
        for s in crowd:
            s.sendall(head)
        while not stop.wait(0.2):
            for s in crowd:
                try:
                    s.sendall(b"x")
                except OSError:
                    pass

    thread = threading.Thread(target=trickle, daemon=True)
    thread.start()
    time.sleep(0.5)

    def end():
        stop.set()
        thread.join()
    return crowd, end


def beside_crowds(port, path, label):
    """Each round beside a new crowd: a crowd that has been let go (at the
    keep-alive time or the whole-request deadline) would hide a wait."""
    alone = [t for _ in range(ROUNDS) for t in requests_at_once(port, path)]
    for kind, make in (("idle", idle_crowd), ("slow-sending", slow_crowd)):
        times = []
        for _ in range(ROUNDS):
            crowd, end = make(port, path)
            try:
                times += requests_at_once(port, path)
            finally:
                end()
                for s in crowd:
                    s.close()
            time.sleep(0.5)
        bench(f"service.request-beside-{CROWD}-{kind}-connections", {
            **({"build": label} if label else {}),
            "median_ms": round(statistics.median(times), 2), "max_ms": round(max(times), 2),
            "alone_median_ms": round(statistics.median(alone), 2), "alone_max_ms": round(max(alone), 2),
            "requests_at_once": TIMED_REQUESTS, "rounds": ROUNDS,
            "ratio": round(statistics.median(times) / statistics.median(alone), 2)})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--port", type=int, required=True)
    # Names the service build in each line, to compare two builds' runs.
    parser.add_argument("--service-label", default="")
    args = parser.parse_args()
    # Both ends of the idle connections are this process's and the service's.
    _, files = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (files, files))
    with tempfile.TemporaryDirectory() as root:
        service = subprocess.Popen(pinned(SERVER_CORES, [args.service, "--port", str(args.port), "--data", args.data]),
                                   stdout=subprocess.DEVNULL)
        nginx = None
        try:
            wait_up(f"http://127.0.0.1:{args.port}/datapack/index.json")
            holidays = urllib.request.urlopen(f"http://127.0.0.1:{args.port}/api/v1/holidays?schema=1").read()
            nginx, nginx_port = start_nginx(root, args.data, holidays)
            throughput(args, nginx_port, args.service_label)
            beside_crowds(args.port, f"/datapack/{YEAR}", args.service_label)
            idle_memory(service, args.port, args.service_label)
        finally:
            service.terminate()
            service.wait(timeout=30)
            if nginx:
                nginx.terminate()
                nginx.wait(timeout=10)


if __name__ == "__main__":
    main()
