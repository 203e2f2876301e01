"""The account side of the stand-in under load; figures only, never asserted.
One BENCH line per figure.

  flood:  200 parallel registrations with wrong codes, then 200 parallel
          sign-ins of addresses without an account (each verifies a password
          hash); the service's peak resident memory, the answers by status,
          and how long data-pack requests take while it lasts.
  wrong-password: sign-ins with a wrong password, for an address with an
          account and for one without (the same work: about the same time).
  sync:   one account re-pushing the same 8 x 200 records from 8 clients for
          --push-seconds (default 600); resident memory sampled every 5 s,
          compared after the first minute's warm-up and at the end.

  account_load.py --service BIN --data DIR --port PORT [--push-seconds N]"""
import argparse
import http.client
import json
import os
import subprocess
import tempfile
import threading
import time

FLOOD = 200
PUSH_CLIENTS = 8
BATCHES = 8
BATCH_ITEMS = 200
WARM_UP_SECONDS = 60
SAMPLE_SECONDS = 5


def bench(name, **figures):
    print("BENCH " + json.dumps({"bench": f"service.account.{name}", **figures}), flush=True)


def memory_mb(pid, field):
    """VmRSS (now) or VmHWM (peak) of the process, in MB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    raise SystemExit(f"no {field} for {pid}")


class Client:
    def __init__(self, port):
        self.port = port
        self.connection = None

    def request(self, method, path, body=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Account " + token
        for attempt in range(2):
            if self.connection is None:
                self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
            try:
                self.connection.request(method, path, body=body, headers=headers)
                answer = self.connection.getresponse()
                return answer.status, answer.read()
            except (OSError, http.client.HTTPException):
                self.connection.close()
                self.connection = None
                if attempt:
                    raise
        raise AssertionError("unreachable")


def wait_up(port):
    for _ in range(100):
        try:
            Client(port).request("GET", "/datapack/index.json")
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit("the service did not start")


def flood(port, pid):
    """Both floods one after the other, with data-pack requests throughout."""
    statuses = {}
    lock = threading.Lock()
    pack_times = []
    done = threading.Event()

    def packs():
        client = Client(port)
        while not done.is_set():
            start = time.monotonic()
            status, _ = client.request("GET", "/datapack/index.json")
            pack_times.append((time.monotonic() - start) * 1000)
            assert status == 200, status
            time.sleep(0.02)

    def one(kind, n, barrier):
        email = f"flood-{kind}-{n}@example.com"
        if kind == "register":
            body = {"email": email, "code": "000000", "password": "a fine long password", "locale": "en",
                    "device_key": f"D{n}", "device_name": "bench", "platform": "linux"}
        else:
            body = {"email": email, "password": "a fine long password", "code": "", "locale": "en",
                    "device_key": f"D{n}", "device_name": "bench", "platform": "linux"}
        client = Client(port)
        barrier.wait()
        status, answer = client.request("POST", f"/api/v1/account/{kind}", json.dumps(body))
        detail = json.loads(answer).get("detail", "")
        with lock:
            statuses[f"{kind} {status} {detail}"] = statuses.get(f"{kind} {status} {detail}", 0) + 1

    watcher = threading.Thread(target=packs)
    watcher.start()
    started = time.monotonic()
    for kind in ("register", "login"):
        barrier = threading.Barrier(FLOOD)
        threads = [threading.Thread(target=one, args=(kind, n, barrier)) for n in range(FLOOD)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    seconds = time.monotonic() - started
    done.set()
    watcher.join()
    pack_times.sort()
    bench("flood", requests=2 * FLOOD, seconds=round(seconds, 2), peak_rss_mb=round(memory_mb(pid, "VmHWM"), 1),
          peak_rss_target_mb=600, answers=statuses, datapack_requests=len(pack_times),
          datapack_p50_ms=round(pack_times[len(pack_times) // 2], 2), datapack_max_ms=round(pack_times[-1], 2))


def sign_in_timing(port):
    """Wrong passwords for an address with an account and for one without:
    the same work either way, so about the same time."""
    sign_in(port, "timed@example.com")
    client = Client(port)
    times = {}
    for email in ("timed@example.com", "nobody-timed@example.com"):
        spent = []
        for _ in range(8):  # under the lock's 10
            start = time.monotonic()
            status, _ = client.request("POST", "/api/v1/account/login", json.dumps(
                {"email": email, "password": "not the password", "code": "", "device_key": "STEADY"}))
            spent.append((time.monotonic() - start) * 1000)
            assert status == 403, status
        times[email] = sorted(spent)[len(spent) // 2]
    bench("wrong-password", known_address_p50_ms=round(times["timed@example.com"], 1),
          unknown_address_p50_ms=round(times["nobody-timed@example.com"], 1))


def sign_in(port, email):
    client = Client(port)
    client.request("POST", "/api/v1/account/code", json.dumps({"email": email, "purpose": "register"}))
    _, mail = client.request("GET", f"/_test/mail?email={email}")
    code = json.loads(mail)[-1]["code"]
    status, answer = client.request("POST", "/api/v1/account/register", json.dumps(
        {"email": email, "code": code, "password": "a fine long password", "locale": "en",
         "device_key": "STEADY", "device_name": "bench", "platform": "linux"}))
    assert status == 200, answer
    return json.loads(answer)["token"]


def batch(first, stamp):
    def e(v):
        return {"v": v, "t": stamp}
    items = [{"kind": "event", "id": f"EVENT-{n}", "fields": {
        "title": e(f"Event {n}"), "isAllDay": e(False), "start": e("2026-03-15"), "startMinutes": e(540),
        "end": e("2026-03-15"), "endMinutes": e(600), "timeZoneID": e("Asia/Taipei"), "recurrence": e("weekly"),
        "location": e("Room 4"), "notes": e("A note of some length, as users write them.")}}
        for n in range(first, first + BATCH_ITEMS)]
    return json.dumps({"items": items})


def steady_sync(port, pid, seconds):
    token = sign_in(port, "steady@example.com")
    stamp = int(time.time() * 1000)
    bodies = [batch(b * BATCH_ITEMS, stamp) for b in range(BATCHES)]
    pushes = [0] * PUSH_CLIENTS
    until = time.monotonic() + seconds

    def pusher(c):
        while time.monotonic() < until:
            # A connection per push, as from many devices: each may meet
            # another of the service's worker threads.
            status, answer = Client(port).request("POST", "/api/v1/account/sync", bodies[pushes[c] % BATCHES], token)
            assert status == 200, answer
            pushes[c] += 1

    threads = [threading.Thread(target=pusher, args=(c,)) for c in range(PUSH_CLIENTS)]
    for t in threads:
        t.start()
    samples = []
    started = time.monotonic()
    while any(t.is_alive() for t in threads):
        time.sleep(SAMPLE_SECONDS)
        samples.append((time.monotonic() - started, memory_mb(pid, "VmRSS")))
    for t in threads:
        t.join()
    warm = [rss for at, rss in samples if at >= min(WARM_UP_SECONDS, seconds / 2)]
    quarter = max(1, len(warm) // 4)
    bench("steady-sync", seconds=seconds, pushes=sum(pushes), records=BATCHES * BATCH_ITEMS,
          rss_after_warm_up_mb=round(warm[0], 1), rss_end_mb=round(warm[-1], 1),
          rss_max_after_warm_up_mb=round(max(warm), 1),
          # level: the first and the last quarter after warm-up alike
          rss_first_quarter_mean_mb=round(sum(warm[:quarter]) / quarter, 1),
          rss_last_quarter_mean_mb=round(sum(warm[-quarter:]) / quarter, 1),
          rss_samples_mb=[round(rss, 1) for _, rss in samples])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--push-seconds", type=int, default=600)
    parser.add_argument("--only", choices=("flood", "sync"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as state:
        service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data, "--test-hooks",
                                    "--db", os.path.join(state, "accounts.db")],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_up(args.port)
            bench("start", rss_mb=round(memory_mb(service.pid, "VmRSS"), 1))
            if args.only != "sync":
                flood(args.port, service.pid)
                sign_in_timing(args.port)
            if args.only != "flood":
                steady_sync(args.port, service.pid, args.push_seconds)
        finally:
            service.terminate()
            service.wait(timeout=10)


if __name__ == "__main__":
    main()
