"""The stand-in service stopped under account traffic, as systemd and `make run`
stop it: 48 clients on kept-open connections asking for their account (/me)
and pulling (/sync), then SIGTERM, in 20 rounds on a database file. Each round
must end with exit status 0 and no answer from a closed database (a 500, or
"failed" written by the service). One BENCH line with the clean rounds; any
other round prints FAILED and the bench exits non-zero. Not a timed test.
  service_stop.py --service BIN --data DIR --port PORT [--rounds N]"""
import argparse
import http.client
import signal
import subprocess
import tempfile
import threading
import time

from bench_rows import bench, failed
from service_bench import wait_up
from service_flood import sign_up

CLIENTS = 48


def client(port, token, index, answers, wrong, stop):
    path = "/api/v1/account/me" if index % 2 else "/api/v1/account/sync?since=0"
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    try:
        while not stop.is_set():
            connection.request("GET", path, headers={"Authorization": f"Account {token}"})
            answer = connection.getresponse()
            answer.read()
            if answer.status == 200:
                answers[index] += 1
            elif answer.status != 503:
                wrong.append(answer.status)
    except (OSError, http.client.HTTPException):
        pass  # closed by the stop
    finally:
        connection.close()


def run_round(args, folder, number):
    service = subprocess.Popen([args.service, "--port", str(args.port), "--data", args.data,
                                "--db", f"{folder}/accounts-{number}.sqlite"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    log = []
    reader = threading.Thread(target=lambda: log.extend(iter(service.stderr.readline, "")), daemon=True)
    reader.start()
    try:
        wait_up(f"http://127.0.0.1:{args.port}/datapack/index.json")
        token = sign_up(args.port, log)
        answers, wrong, stop = [0] * CLIENTS, [], threading.Event()
        clients = [threading.Thread(target=client, args=(args.port, token, i, answers, wrong, stop))
                   for i in range(CLIENTS)]
        for c in clients:
            c.start()
        deadline = time.monotonic() + 30
        while min(answers) < 3 and time.monotonic() < deadline:
            time.sleep(0.01)
        service.send_signal(signal.SIGTERM)
        status = service.wait(timeout=60)
        stop.set()
        for c in clients:
            c.join()
        reader.join(timeout=5)
        failures = [line.strip() for line in log if "failed" in line]
        return status, wrong, failures, sum(answers)
    finally:
        if service.poll() is None:
            service.kill()
            service.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    clean, answered = 0, 0
    with tempfile.TemporaryDirectory() as folder:
        for number in range(args.rounds):
            status, wrong, failures, answers = run_round(args, folder, number)
            answered += answers
            if status != 0 or wrong or failures:
                failed("service.stop.48-clients-sigterm",
                       f"round {number + 1}: exit status {status}, answers {wrong[:5]}, logged {failures[:3]}")
            clean += 1
    bench("service.stop.48-clients-sigterm", {"rounds": args.rounds, "clean_exits": clean,
                                              "answers_before_stop": answered})


if __name__ == "__main__":
    main()
