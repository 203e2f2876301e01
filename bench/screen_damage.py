"""When a change reaches the screen: the X server's damage, as bench_damage_watch
reports it (one line per damaged rectangle, with its arrival as epoch
milliseconds), kept here for the input bench to ask about."""
import subprocess
import threading


def overlaps(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return x < ax + aw and ax < x + width and y < ay + ah and ay < y + height


class ScreenDamage:
    """Runs the watch for as long as this lives (a context manager); `first_after`
    answers when a window's area was first drawn at or after a moment, `frame_at`
    what that drawing covered."""

    def __init__(self, watch_bin):
        self.process = subprocess.Popen([watch_bin], stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            self.process.kill()
            raise RuntimeError("the damage watch did not start")
        self.lock = threading.Lock()
        self.seen = []  # (at, x, y, width, height), in arrival order
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            at, x, y, width, height = line.split()
            with self.lock:
                self.seen.append((float(at), int(x), int(y), int(width), int(height)))

    def forget_before(self, moment):
        """Drops what arrived before `moment`, so a long bench keeps only what it may still ask about."""
        with self.lock:
            self.seen = [d for d in self.seen if d[0] >= moment]

    def first_after(self, moment, area):
        """The arrival of the first damage at or after `moment` that overlaps `area`
        (x, y, width, height in root coordinates), or None."""
        with self.lock:
            return next((at for at, *rect in self.seen if at >= moment and overlaps(rect, area)), None)

    def frame_at(self, first, area, span_ms=8.0):
        """What the drawing whose damage first arrived at `first` covered in `area`: the
        rectangles that arrived within `span_ms` of it (one frame's worth), as their
        bounding box (x, y, width, height) and their summed pixels."""
        with self.lock:
            rects = [rect for at, *rect in self.seen if first <= at <= first + span_ms and overlaps(rect, area)]
        left, top = min(r[0] for r in rects), min(r[1] for r in rects)
        right, bottom = max(r[0] + r[2] for r in rects), max(r[1] + r[3] for r in rects)
        return (left, top, right - left, bottom - top), sum(w * h for _, _, w, h in rects)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=10)
