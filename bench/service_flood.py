"""The stand-in service under floods of large request bodies: its peak
resident memory, whether it lives on, and the time of a data-pack request on
a new connection (one every 100 ms) throughout. Floods, each on a fresh
service: 4,096 connections each sending an 8 MiB body to the account and
data routes in turn (sync with and without a token), 40 at once sending
8 MiB of "[0,0,…]" to the account routes (sync signed in), and 40 signed-in
pushes of 7.5 MiB in each framing (Content-Length, chunked, "Chunked", a
Content-Length with a letter after it), whose peak must stay under 150 MB
whatever the framing. One BENCH line per flood; a flood that ends the service or leaves a probe unanswered prints
FAILED and the bench exits non-zero. Not a timed test: the figures are for reading beside the limits in
service/README.md.
  service_flood.py --service BIN --data DIR --flood BIN --port PORT [--only TEXT]"""
import argparse
import json
import re
import socket
import statistics
import subprocess
import threading
import time
import urllib.request

from account_load import memory_mb
from bench_rows import bench, failed
from service_bench import YEAR, wait_up

BODY = 8 << 20
PUSH = 15 << 19  # 7.5 MiB
# The peak a flood of pushes may reach in any framing: the budget of bodies
# (64 MiB) and the service's own.
PUSH_PEAK_MB = 150
ACCOUNT_TARGETS = ["POST:/api/v1/account/code", "POST:/api/v1/account/register", "POST:/api/v1/account/login",
                   "POST:/api/v1/account/reset", "POST:/api/v1/account/logout", "POST:/api/v1/account/sync:token"]
# name, connections, body, framing, targets, bytes
FLOODS = (
    ("4096-connections-8MiB-bodies", 4096, "zeros", "length",
     ACCOUNT_TARGETS + ["POST:/api/v1/account/sync", "GET:/datapack/index.json", "GET:/api/v1/holidays?schema=1"],
     BODY),
    ("40-parallel-8MiB-json-zeros", 40, "json-zeros", "length", ACCOUNT_TARGETS, BODY),
) + tuple((f"40-parallel-7.5MiB-pushes-{framing}", 40, "zeros", framing, ["POST:/api/v1/account/sync:token"],
           PUSH) for framing in ("length", "chunked", "Chunked", "length-x"))


def post(port, path, body):
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"}, method="POST")
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            return json.loads(answer.read())
    except urllib.error.HTTPError as error:
        return json.loads(error.read())


def sign_up(port, mail):
    """An account's token, its code read from the mail the service prints."""
    email = "flood@example.com"
    post(port, "/api/v1/account/code", {"email": email, "purpose": "register", "locale": "en"})
    for _ in range(100):
        found = re.search(r"code is (\d{6})", "".join(mail))
        if found:
            break
        time.sleep(0.05)
    else:
        raise SystemExit("no code mailed")
    answer = post(port, "/api/v1/account/register", {
        "email": email, "code": found.group(1), "password": "a wave of a passphrase", "locale": "en",
        "device_key": "FLOOD", "device_name": "bench", "platform": "linux"})
    if "token" not in answer:
        raise SystemExit(f"no sign-up: {answer}")
    return answer["token"]


def probe(port, stop, times, failures):
    """A year file on a new connection every 100 ms, timed to its last byte."""
    while not stop.wait(0.1):
        start = time.perf_counter()
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
                s.sendall(f"GET /datapack/{YEAR} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
                answer = b""
                while chunk := s.recv(65536):
                    answer += chunk
            if not answer.startswith(b"HTTP/1.1 200"):
                failures.append(answer[:12])
                continue
        except OSError as error:
            failures.append(str(error))
            continue
        # Only answered probes are timed: a refusal is counted, never averaged in.
        times.append((time.perf_counter() - start) * 1000)


def run_flood(args, name, connections, kind, framing, targets, size):
    service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    mail = []
    threading.Thread(target=lambda: mail.extend(iter(service.stderr.readline, "")), daemon=True).start()
    try:
        wait_up(f"http://127.0.0.1:{args.port}/datapack/index.json")
        token = sign_up(args.port, mail)
        before = memory_mb(service.pid, "VmRSS")
        stop, times, failures = threading.Event(), [], []
        prober = threading.Thread(target=probe, args=(args.port, stop, times, failures))
        prober.start()
        time.sleep(0.3)
        flood = subprocess.run([args.flood, str(args.port), str(size), str(connections), kind, framing, token, *targets],
                               capture_output=True, text=True, check=True)
        time.sleep(0.5)
        stop.set()
        prober.join()
        alive = service.poll() is None
        figures = json.loads(flood.stdout)
        if not alive or failures or not times:
            failed(f"service.flood.{name}", f"service alive {alive}, {len(failures)} probes unanswered "
                   f"({failures[:3]}), {len(times)} answered")
        peak = memory_mb(service.pid, "VmHWM")
        if size == PUSH and peak >= PUSH_PEAK_MB:
            failed(f"service.flood.{name}", f"peak resident memory {peak:.0f} MB, over {PUSH_PEAK_MB} MB")
        bench(f"service.flood.{name}", {
            "peak_rss_mb": round(peak),
            "rss_before_mb": round(before), "alive": alive,
            "probe_p50_ms": round(statistics.median(times), 1), "probe_max_ms": round(max(times), 1),
            "probe_requests": len(times), "probe_failures": len(failures),
            "flood_answers": figures["answers"], "flood_unanswered": figures["unanswered"],
            "flood_seconds": figures["seconds"]})
    finally:
        service.terminate()
        service.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--flood", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--only", default="", help="only the floods whose name holds this text")
    args = parser.parse_args()
    for flood in FLOODS:
        if args.only in flood[0]:
            run_flood(args, *flood)


if __name__ == "__main__":
    main()
