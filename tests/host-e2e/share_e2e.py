"""Saving a share image through the real host: the real front end, the real
GTK save dialog, the real file write.

The share host embeds the built front end and a driver script (share-page/)
that, when asked through the test service, opens a day and clicks "Share
this day"; the dialog is answered from outside with xdotool, as a user would.
The saved PNG's code is read back with zbarimg. The same host also shows what
the real engine draws where it differs from Chromium: the keyboard focus, an
empty date field and a sheet that shrinks.
"""
import argparse
import contextlib
import itertools
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import host_e2e
from host_e2e import Host, cancel_dialog, http_post_report, pick_in_dialog, report_of, reports, wait_for

ARGS = None
REQUEST_IDS = itertools.count(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", head[16:24])


class Screenshot:
    """A window's pixels (one CSS pixel each: the host runs at scale 1)."""

    # Anti-aliasing differs by a level or two between two paints of the same thing.
    NOISE = 6

    def __init__(self, path):
        import gi
        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf
        pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
        self.width, self.height = pixbuf.get_width(), pixbuf.get_height()
        self.stride, self.channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
        self.pixels = pixbuf.get_pixels()

    def rgb(self, x, y):
        at = y * self.stride + x * self.channels
        return self.pixels[at:at + 3]

    def rows_differing_from(self, other):
        """The rows where some pixel differs by more than noise."""
        return [y for y in range(self.height)
                if any(max(abs(a - b) for a, b in zip(self.rgb(x, y), other.rgb(x, y))) > self.NOISE
                       for x in range(self.width))]

    def is_plain(self, rect, inset):
        """Whether a rectangle, less `inset` at each edge, is one colour (nothing drawn in it)."""
        x0, y0 = int(rect["x"]) + inset, int(rect["y"]) + inset
        x1, y1 = int(rect["x"] + rect["width"]) - inset, int(rect["y"] + rect["height"]) - inset
        first = self.rgb(x0, y0)
        return all(max(abs(a - b) for a, b in zip(self.rgb(x, y), first)) <= self.NOISE
                   for y in range(y0, y1) for x in range(x0, x1))


def decoded_codes(path):
    found = subprocess.run(["zbarimg", "--quiet", "--raw", path], capture_output=True, text=True)
    return found.stdout.split()

BIRTHDAY = {
    "id": "0B1C2D3E-4F50-4A6B-8C7D-9E0F1A2B3C4D", "kind": "birthday", "title": "Mum", "usesLunarCalendar": False,
    "lunarMonth": None, "lunarDay": None, "isLeapMonth": False, "leapFallback": "sameDayInNormalMonth",
    "shortMonthFallback": "lastDayOfMonth", "gregorianAnchor": None, "leadDays": 0,
    "triggerTimeMinutes": 540, "isEnabled": True,
}


class ShareImageEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.service = subprocess.Popen(
            [ARGS.service, "--port", str(ARGS.port), "--data", ARGS.data, "--test-hooks"])
        cls.watcher = subprocess.Popen([sys.executable, os.path.join(HERE, "tray_watcher.py")],
                                       stdout=subprocess.PIPE, text=True)
        assert cls.watcher.stdout.readline().strip() == "ready"
        wait_for(host_e2e._service_up, "the test service")
        os.makedirs(ARGS.images, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        for process in (cls.service, cls.watcher):
            process.terminate()
            process.wait(timeout=10)
        cls.tmp.cleanup()

    def share(self, settings):
        """Asks the driver to share 2025-04-04 with these settings; gives the request's id."""
        request = next(REQUEST_IDS)
        http_post_report({"kind": "driver", "id": request, "day": "2025-04-04", "settings": settings})
        return request

    @contextlib.contextmanager
    def driven_host(self):
        """The share host on a fresh profile, its window shown and its driver ready: the profile, host and window."""
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home)
        try:
            main = host.visible_window()
            report_of("driver-ready")
            yield home, host, main
        finally:
            host.stop()

    def outcome(self, request):
        return wait_for(lambda: next((r for r in reports() if r["kind"] == "shared" and r["id"] == request), None),
                        "the page's answer", timeout=120)

    def test_the_day_image_is_saved_where_the_dialog_says(self):
        with self.driven_host() as (home, host, main):
            cases = [
                ("zh-Hant", {"language": "zh-Hant", "region": "taiwan"}, "已存成圖片：{}"),
                ("en-dark", {"language": "en", "region": "taiwan", "theme": "nightflight", "appearance": "dark"},
                 "Saved as an image: {}"),
                ("ko", {"language": "ko", "region": "korea"}, "이미지로 저장했습니다: {}"),
                ("ko-dark", {"language": "ko", "region": "korea", "theme": "almanac", "appearance": "dark"},
                 "이미지로 저장했습니다: {}"),
            ]
            for name, settings, saved_line in cases:
                with self.subTest("saved, 1080 wide, with a code that leads to the site", case=name):
                    path = os.path.join(home, f"share-{name}.png")
                    request = self.share(settings)
                    pick_in_dialog(host, main, path, select_all=True)
                    answer = self.outcome(request)
                    self.assertEqual(answer.get("status"), saved_line.format(os.path.basename(path)), answer)
                    self.assertEqual(png_size(path)[0], 1080)
                    self.assertEqual(decoded_codes(path), [f"https://tidewell.app/{settings['language']}/"])
                    with open(path, "rb") as src, open(os.path.join(ARGS.images, f"{name}.png"), "wb") as kept:
                        kept.write(src.read())
            with self.subTest("a cancelled dialog writes nothing and shows nothing new"):
                before = set(os.listdir(home))
                request = self.share(cases[0][1])
                cancel_dialog(host, main)
                answer = self.outcome(request)
                self.assertEqual((answer.get("status"), answer.get("alert")), (None, None), answer)
                self.assertEqual(set(os.listdir(home)), before)

    def test_date_fields_show_the_keyboard_focus_ring_in_the_real_engine(self):
        with self.driven_host() as (_, _, main):
            subprocess.run(["xdotool", "windowfocus", "--sync", main], check=True)
            request = next(REQUEST_IDS)
            http_post_report({"kind": "driver", "id": request, "action": "focus-ring",
                              "settings": {"language": "en", "region": "taiwan"}})
            wait_for(lambda: [r for r in reports() if r["kind"] == "focus-ready" and r["id"] == request],
                     "the focus before the date jump")
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            ring = wait_for(lambda: next((r for r in reports() if r["kind"] == "focus-ring" and r["id"] == request),
                                         None), "the date jump's ring")
            self.assertEqual(ring["outline"], "solid 2px")

    def test_the_reminder_editor_paints_only_what_it_holds(self):
        with self.driven_host() as (_, _, main):
            request = next(REQUEST_IDS)
            http_post_report({"kind": "driver", "id": request, "action": "reminder-editor",
                              "settings": {"language": "en", "region": "taiwan"}, "reminders": [BIRTHDAY]})
            steps = {}
            for step in ("short", "tall", "short again", "new Gregorian birthday"):
                steps[step] = wait_for(lambda: next((r for r in reports() if r["kind"] == "editor" and r["step"] == step
                                                     and r["id"] == request), None), f"the editor, {step}", timeout=60)
                time.sleep(1)  # past any repaint the engine still has queued
                path = os.path.join(ARGS.images, f"editor-{step.replace(' ', '-')}.png")
                subprocess.run(["import", "-window", main, path], check=True)
                steps[step]["shot"] = Screenshot(path)
                http_post_report({"kind": "driver", "action": "go", "editor": request, "step": step})
            with self.subTest("a sheet that grew and shrank again leaves nothing of its larger self behind"):
                self.assertEqual(steps["short"]["sheet"], steps["short again"]["sheet"])
                self.assertEqual(steps["short"]["shot"].rows_differing_from(steps["short again"]["shot"]), [])
            for step in ("short", "new Gregorian birthday"):
                with self.subTest("a Gregorian birthday without a date shows an empty date field", step=step):
                    self.assertEqual(steps[step]["value"], "")
                    self.assertTrue(steps[step]["shot"].is_plain(steps[step]["date"], inset=6))

    def test_the_screens_at_the_largest_text_size_in_a_narrow_window_are_kept_for_a_look(self):
        """The Events tab, the year view and the search sheet at the largest text size in a
        400 px window, in Japanese and Korean: screenshots for a person to look at, since what
        breaks there (glyph widths, line breaks) is the engine's own."""
        events = [
            {"id": f"E{i}", "source": "local", "title": title, "start": start, "end": start, "recurrence": "none",
             "excludedDates": [], "repeatUntil": None, "category": "work", "isAllDay": False, "startMinutes": 540,
             "endMinutes": 600, "timeZoneID": "Asia/Taipei", "alarmOffsetMinutes": None}
            for i, (title, start) in enumerate([
                ("2026 teleconference on internationalization", "2026-03-15"),
                ("2026年度株主総会の準備打ち合わせ", "2026-03-18"),
                ("2026 분기별 주주총회 준비 회의", "2026-03-20"),
            ])
        ]
        for language, region in (("ja", "japan"), ("ko", "korea")):
            with self.subTest(language=language), self.driven_host() as (_, _, main):
                subprocess.run(["xdotool", "windowsize", "--sync", main, "400", "760"], check=True)
                request = next(REQUEST_IDS)
                http_post_report({"kind": "driver", "id": request, "action": "screens", "query": "2026",
                                  "settings": {"language": language, "region": region, "textSize": "extraLarge"},
                                  "events": events, "reminders": [dict(BIRTHDAY, title="2026 お祝い", gregorianAnchor="1960-05-04")]})
                for step in ("events", "year", "search"):
                    wait_for(lambda: [r for r in reports() if r["kind"] == "screen" and r["step"] == step and r["id"] == request],
                             f"the {step} screen", timeout=60)
                    time.sleep(1)  # past any repaint the engine still has queued
                    path = os.path.join(ARGS.images, f"largest-text-{language}-{step}.png")
                    subprocess.run(["import", "-window", main, path], check=True)
                    self.assertEqual(png_size(path)[0], 400)
                    http_post_report({"kind": "driver", "action": "go", "screens": request, "step": step})


HERE = os.path.dirname(os.path.abspath(__file__))

if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--images", required=True)
    ARGS, rest = parser.parse_known_args()
    host_e2e.ARGS = ARGS
    unittest.main(argv=[sys.argv[0], "-v", *rest])
