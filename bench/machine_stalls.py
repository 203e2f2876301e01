"""When the machine itself stopped: bench_stall_watch's late wake-ups on each
core the bench was given, kept for the input bench to take out of what it
times. On a virtual machine a core's virtual CPU can go unscheduled for a tenth
of a second; only a span when every core was stopped at once is one the page
could not have run in, so only such spans are told. That is the host's, not
the page's, and no user's desktop does it."""
import os
import subprocess
import sys
import threading


def clipped(spans, start, end):
    """`spans` within [start, end], merged, in order."""
    merged = []
    for since, to in sorted((max(since, start), min(to, end)) for since, to in spans if to > start and since < end):
        if merged and since <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], to))
        else:
            merged.append((since, to))
    return merged


def intersection(a, b):
    """Where two merged, ordered lists of spans overlap."""
    both, i, j = [], 0, 0
    while i < len(a) and j < len(b):
        since, to = max(a[i][0], b[j][0]), min(a[i][1], b[j][1])
        if since < to:
            both.append((since, to))
        if a[i][1] < b[j][1]:
            i += 1
        else:
            j += 1
    return both


class Unwatched:
    """No watch: nothing is taken out of what the bench times."""

    realtime = False
    told = "not watched (no --stall-watch)"

    def within(self, start, end):
        return 0.0

    def longest(self):
        return (0.0, 0)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        pass


class MachineStalls:
    """Runs the watch for as long as this lives (a context manager). `within` answers
    how much of a span every core was stopped for; with the watch refused its
    real-time priority, its lateness could be the bench's own load, so none is told."""

    def __init__(self, watch_bin):
        self.process = subprocess.Popen([watch_bin], stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().split()
        if ready[:1] != ["ready"] or len(ready) < 3:
            self.process.kill()
            raise RuntimeError("the stall watch did not start")
        self.realtime = ready[1] == "realtime"
        self.told = "every core, real-time" if self.realtime else "not told (no real-time priority)"
        self.lock = threading.Lock()
        self.stalls = {int(core): [] for core in ready[2:]}  # core: [(from, to)], epoch ms, in order
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            core, due, ran = line.split()
            with self.lock:
                self.stalls[int(core)].append((float(due), float(ran)))

    def _all_stopped(self, start, end):
        if not self.realtime:
            return []
        with self.lock:
            per_core = [clipped(spans, start, end) for spans in self.stalls.values()]
        together = per_core[0]
        for spans in per_core[1:]:
            together = intersection(together, spans)
        return together

    def within(self, start, end):
        """The ms of [start, end] (epoch ms) during which every core was stopped."""
        return sum(to - since for since, to in self._all_stopped(start, end))

    def longest(self):
        """The longest span every core was stopped for so far, in ms, and how many there were of over 20 ms."""
        spans = [to - since for since, to in self._all_stopped(float("-inf"), float("inf"))]
        return (max(spans, default=0.0), sum(1 for span in spans if span > 20))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=10)
        if os.environ.get("INPUT_BENCH_TRACE"):
            with self.lock:
                print("machine stalls", self.stalls, file=sys.stderr)
