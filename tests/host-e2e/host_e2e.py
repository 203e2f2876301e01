"""End-to-end checks of the real host under Xvfb.

The probe host is the program's own code with a probe page embedded; the page
reports to the test service what the web view let it do, and the window is
checked from outside with xdotool and xprop.
"""
import argparse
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

ARGS = None
TITLE = "潮井 Tidewell"
SYSTEM_LOCALE = "ja_JP.UTF-8"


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


class Host:
    """One run of the probe host with a given profile."""

    def __init__(self, home, *args):
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "LANG": SYSTEM_LOCALE,
        })
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        http("DELETE", "/_test/reports")
        self.process = subprocess.Popen([ARGS.host, *args], env=env)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)


class HostEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        data = os.path.join(cls.tmp.name, "service-data")
        os.makedirs(data)
        cls.service = subprocess.Popen(
            [ARGS.service, "--port", str(ARGS.port), "--data", data, "--test-hooks"])
        wait_for(lambda: _service_up(), "the test service")

    @classmethod
    def tearDownClass(cls):
        cls.service.terminate()
        cls.service.wait(timeout=10)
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

    def test_hidden_start_loads_the_page_without_showing_it(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home, "--hidden")
        try:
            probe_report()
            self.assertEqual(window_ids(host, only_visible=True), [])
        finally:
            host.stop()


def _service_up():
    try:
        http("GET", "/_test/reports")
        return True
    except OSError:
        return False


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
