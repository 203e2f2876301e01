"""Year-file and holiday-dataset requests per second from the stand-in
service with 8 and 64 keep-alive clients, beside a plain static server
(Python's) serving the same bytes in the same run. One BENCH line per figure.
  service_bench.py --service BIN --data DIR --load BIN --port PORT"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SECONDS = 5


def wait_up(url):
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=1).read()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"no answer from {url}")


def load(args, port, path, clients):
    out = subprocess.run([args.load, str(port), path, str(clients), str(SECONDS)],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--load", required=True)
    parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()
    year = "en-utc8/years/2026.json.gz"
    with tempfile.TemporaryDirectory() as plain_root:
        # The plain server's copy: the year file and the holiday dataset as files.
        service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data],
                                   stdout=subprocess.DEVNULL)
        plain = None
        try:
            wait_up(f"http://127.0.0.1:{args.port}/datapack/index.json")
            os.makedirs(os.path.join(plain_root, os.path.dirname(year)))
            with open(os.path.join(args.data, year), "rb") as f, open(os.path.join(plain_root, year), "wb") as g:
                g.write(f.read())
            holidays = urllib.request.urlopen(f"http://127.0.0.1:{args.port}/api/v1/holidays?schema=1").read()
            with open(os.path.join(plain_root, "holidays.json"), "wb") as g:
                g.write(holidays)
            plain = subprocess.Popen([sys.executable, os.path.join(HERE, "plain_static_server.py"), plain_root],
                                     stdout=subprocess.PIPE, text=True)
            plain_port = int(plain.stdout.readline().split()[1])
            for what, service_path, plain_path in (("year-file", f"/datapack/{year}", f"/{year}"),
                                                   ("holidays", "/api/v1/holidays?schema=1", "/holidays.json")):
                for clients in (8, 64):
                    ours = load(args, args.port, service_path, clients)
                    theirs = load(args, plain_port, plain_path, clients)
                    print("BENCH " + json.dumps({
                        "bench": f"service.{what}.{clients}-clients",
                        "requests_per_s": ours["requests_per_s"], "p50_ms": ours["p50_ms"], "p99_ms": ours["p99_ms"],
                        "plain_server_requests_per_s": theirs["requests_per_s"],
                        "plain_server_p50_ms": theirs["p50_ms"], "plain_server_p99_ms": theirs["p99_ms"],
                        "ratio": round(ours["requests_per_s"] / max(theirs["requests_per_s"], 1), 2),
                    }), flush=True)
        finally:
            service.terminate()
            service.wait(timeout=10)
            if plain:
                plain.terminate()
                plain.wait(timeout=10)


if __name__ == "__main__":
    main()
