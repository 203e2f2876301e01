"""End-to-end checks of the real host under Xvfb.

The probe host is the program's own code with a probe page embedded; the page
reports to the test service what the web view let it do and which host events
it received, and the window is checked from outside with xdotool and xprop. A
small StatusNotifierWatcher stands in for the desktop's tray host.
"""
import argparse
import fcntl
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from desktop import TrayHost, close_window

ARGS = None
TITLE = "潮井 Tidewell"
SYSTEM_LOCALE = "ja_JP.UTF-8"
IDENTIFIER = "com.harlune.tidewell"
HIDDEN_TO_TRAY = "tidewell://hidden-to-tray"


def http(method, path):
    req = urllib.request.Request(f"http://127.0.0.1:{ARGS.port}{path}", method=method)
    with urllib.request.urlopen(req, timeout=5) as answer:
        return answer.read().decode()


def reports():
    return [json.loads(r) for r in json.loads(http("GET", "/_test/reports"))]


def wait_for(predicate, what, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def probe_report():
    return wait_for(lambda: next((r for r in reports() if r["kind"] == "probe"), None), "the probe page's report")


def window_ids(host, only_visible):
    flags = ["--onlyvisible"] if only_visible else []
    found = subprocess.run(["xdotool", "search", *flags, "--pid", str(host.process.pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def window_property(wid, name):
    return subprocess.run(["xprop", "-id", wid, name], capture_output=True, text=True).stdout


def host_events():
    return [r for r in reports() if r["kind"] == "host-event"]


class Host:
    """One run of the probe host with a given profile (and so one user's
    instance lock, which lives in the profile's runtime folder)."""

    def __init__(self, home, *args, clear_reports=True):
        self.runtime = runtime_dir(home)
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": SYSTEM_LOCALE,
        })
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        if clear_reports:
            http("DELETE", "/_test/reports")
        self.process = subprocess.Popen([ARGS.host, *args], env=env)

    @property
    def pid(self):
        return self.process.pid

    def visible_window(self):
        return wait_for(lambda: window_ids(self, only_visible=True), "the visible main window")[0]

    def wait_hidden(self):
        wait_for(lambda: not window_ids(self, only_visible=True), "the window to be hidden")

    def tray_item(self):
        return wait_for(lambda: TRAY.item_of(self.pid), "the tray item")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)


def runtime_dir(home):
    path = os.path.join(home, "runtime")
    os.makedirs(path, mode=0o700, exist_ok=True)
    return path


class HostEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        data = os.path.join(cls.tmp.name, "service-data")
        os.makedirs(data)
        cls.service = subprocess.Popen(
            [ARGS.service, "--port", str(ARGS.port), "--data", data, "--test-hooks"])
        cls.restart_watcher()
        wait_for(lambda: _service_up(), "the test service")

    @classmethod
    def restart_watcher(cls):
        if getattr(cls, "watcher", None):
            cls.watcher.terminate()
            cls.watcher.wait(timeout=10)
        cls.watcher = subprocess.Popen([sys.executable, os.path.join(HERE, "tray_watcher.py")],
                                       stdout=subprocess.PIPE, text=True)
        assert cls.watcher.stdout.readline().strip() == "ready"

    @classmethod
    def tearDownClass(cls):
        cls.service.terminate()
        cls.service.wait(timeout=10)
        cls.watcher.terminate()
        cls.watcher.wait(timeout=10)
        cls.tmp.cleanup()

    def test_window_policy_and_storage(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        first = Host(home)
        try:
            report = probe_report()
            with self.subTest("the page runs on its fixed origin under the policy"):
                self.assertEqual(report["origin"], "tidewell://localhost")
                self.assertEqual(report["serviceFetch"], "allowed")
                self.assertEqual(report["foreignFetch"], "refused")
                self.assertEqual(report["evalResult"], "refused")
                self.assertEqual(report["functionResult"], "refused")
                self.assertEqual(report["inlineStyleWidth"], "123px")
                self.assertEqual(report["styleSheetApplied"], "17px")
                self.assertIsNone(report["stored"])
                time.sleep(1)  # late reports of refused scripts
                kinds = [r["kind"] for r in reports()]
                self.assertIn("recorded-inline-script-ran", kinds)
                self.assertNotIn("unrecorded-inline-script-ran", kinds)
                directives = {r["directive"] for r in reports() if r["kind"] == "violation"}
                self.assertTrue({"script-src-elem", "connect-src"} <= directives or
                                {"script-src", "connect-src"} <= directives, directives)
            with self.subTest("the page sees the system language"):
                self.assertEqual(report["language"].lower(), "ja-jp")

            wid = wait_for(lambda: window_ids(first, only_visible=True), "the visible main window")[0]
            with self.subTest("the window has its title, configured size and minimum"):
                self.assertIn(f'"{TITLE}"', window_property(wid, "_NET_WM_NAME"))
                geometry = subprocess.run(["xdotool", "getwindowgeometry", wid], capture_output=True, text=True).stdout
                self.assertIn("Geometry: 1100x760", geometry)
                hints = window_property(wid, "WM_NORMAL_HINTS")
                self.assertRegex(hints, r"minimum size: 380 by 600")
                self.assertNotRegex(hints, r"maximum size")
            if ARGS.screenshot:
                time.sleep(1)
                subprocess.run(["import", "-window", "root", ARGS.screenshot], check=False)
            time.sleep(2)  # let the web view's storage reach the disk
        finally:
            first.stop()

        second = Host(home)
        try:
            with self.subTest("local storage survives a restart"):
                self.assertEqual(probe_report()["stored"], report["written"])
        finally:
            second.stop()

    def test_hidden_start_waits_in_the_tray_until_activated(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home, "--hidden")
        try:
            probe_report()
            tray = host.tray_item()
            with self.subTest("the window stays unmapped, the tray item has its built-in texts"):
                self.assertEqual(window_ids(host, only_visible=True), [])
                self.assertEqual(tray.tooltip(), "Tidewell")
                self.assertEqual([label for _, label in tray.menu_items()], ["Open Tidewell", "Quit"])
                self.assertEqual([(w, h) for w, h, _ in tray.icon_pixmaps()], [(256, 256)])
            with self.subTest("the item registers again when the tray host restarts"):
                self.restart_watcher()
                tray = host.tray_item()
            with self.subTest("a left click on the item shows the window with the default design as its icon"):
                tray.activate()
                wid = host.visible_window()
                icon = subprocess.run(["xprop", "-id", wid, "-f", "_NET_WM_ICON", "32c", "-len", "64", "_NET_WM_ICON"],
                                      capture_output=True, text=True).stdout
                self.assertIn("= 256, 256,", icon)
            with self.subTest("the menu's quit ends the process with 0 while the window is shown"):
                tray.click("Quit")
                self.assertEqual(host.process.wait(timeout=10), 0)
        finally:
            host.stop()

    def test_each_close_hides_to_tray_and_tells_the_page(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home)
        try:
            probe_report()
            tray = host.tray_item()
            for _ in range(5):
                close_window(host.visible_window())
                host.wait_hidden()
                self.assertIsNone(host.process.poll())
                tray.click("Open Tidewell")
            host.visible_window()
            wait_for(lambda: len(host_events()) >= 5, "five host events")
            time.sleep(0.5)  # a sixth would arrive late
            self.assertEqual(host_events(), [{"kind": "host-event", "event": HIDDEN_TO_TRAY, "payload": None}] * 5)
            self.assertIsNotNone(TRAY.item_of(host.pid), "the tray item stays")
        finally:
            host.stop()

    def test_second_start_hands_over_and_ends(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        first = Host(home, "--hidden")
        try:
            probe_report()
            first.tray_item()
            for args in (["--hidden"], []):
                with self.subTest("a second start shows the first window", args=args):
                    second = Host(home, *args, clear_reports=False)
                    self.assertEqual(second.process.wait(timeout=10), 0)
                    self.assertEqual(TRAY.registrations_by(second.pid), [])
                    first.visible_window()
                    close_window(first.visible_window())
                    first.wait_hidden()
        finally:
            first.stop()

    def test_a_tray_that_cannot_be_built_ends_start_up(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(home, "no-bus"),
                   XDG_RUNTIME_DIR=runtime_dir(home), XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"))
        ended = subprocess.run([ARGS.host], env=env, capture_output=True, text=True, timeout=60)
        self.assertNotEqual(ended.returncode, 0)
        self.assertIn("Failed to setup app: error encountered during setup hook: ", ended.stderr)

    def test_a_lock_nobody_serves_does_not_block_a_start(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        with self.subTest("a crashed instance leaves nothing that blocks"):
            crashed = Host(home)
            crashed.tray_item()
            crashed.process.kill()
            crashed.process.wait(timeout=10)
            after = Host(home)
            try:
                after.visible_window()
            finally:
                after.stop()
        with self.subTest("lock held but no endpoint: an instance of its own"):
            with open(os.path.join(runtime_dir(home), IDENTIFIER + "-sim"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)  # the stopped instance's socket file is still there
                own = Host(home)
                try:
                    own.visible_window()
                    own.tray_item()
                finally:
                    own.stop()


def _service_up():
    try:
        http("GET", "/_test/reports")
        return True
    except OSError:
        return False


HERE = os.path.dirname(os.path.abspath(__file__))
TRAY = None

if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    TRAY = TrayHost()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
