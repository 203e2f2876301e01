"""End-to-end checks of the real host under Xvfb.

The probe host is the program's own code with a probe page embedded; the page
reports to the test service what the web view let it do and which host events
it received, and the window is checked from outside with xdotool and xprop. A
small StatusNotifierWatcher stands in for the desktop's tray host.
"""
import argparse
import contextlib
import datetime
import fcntl
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request
import zoneinfo

from desktop import TrayHost, close_window
from processes import descendants, running

ARGS = None
TITLE = "潮井 Tidewell"
SYSTEM_LOCALE = "ja_JP.UTF-8"
IDENTIFIER = "com.harlune.tidewell"
HIDDEN_TO_TRAY = "tidewell://hidden-to-tray"
ZONE = "Asia/Taipei"
JA_WEEKDAYS = "月火水木金土日"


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


def host_events(kind="host-event"):
    return [r for r in reports() if r["kind"] == kind]


def report_of(kind):
    return wait_for(lambda: next((r for r in reports() if r["kind"] == kind), None), f"the page's {kind} report")


def http_post_report(record):
    req = urllib.request.Request(f"http://127.0.0.1:{ARGS.port}/_test/report", method="POST",
                                 data=json.dumps(record).encode(), headers={"Content-Type": "text/plain"})
    urllib.request.urlopen(req, timeout=5).read()


def focus_dialog(host, main):
    """The file dialog's window, with the keyboard (there is no window manager
    to give it, and GTK ignores keys sent to a window directly)."""
    wid = wait_for(lambda: [w for w in window_ids(host, only_visible=True) if w != main], "a file dialog")[0]
    time.sleep(1.0)  # let the dialog finish mapping
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
    return wid


def pick_in_dialog(host, main, path, select_all):
    """Types a full path into the open dialog (its location entry) or the save
    dialog (its name entry) and accepts it, as a user would."""
    wid = focus_dialog(host, main)
    subprocess.run(["xdotool", "key", "ctrl+a" if select_all else "ctrl+l"], check=True)
    time.sleep(1.0)  # the location entry opens
    # Pasted, not typed: xdotool types a character the keymap lacks (every
    # CJK one) by remapping a spare key for it, and a busy client that reads
    # the key before the new map gets another character.
    subprocess.run(["xclip", "-selection", "clipboard"], input=path.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "ctrl+v"], check=True)
    time.sleep(1.0)  # the entry's completion settles
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for(lambda: wid not in window_ids(host, only_visible=True), "the dialog to close")


def cancel_dialog(host, main):
    wid = focus_dialog(host, main)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for(lambda: wid not in window_ids(host, only_visible=True), "the dialog to close")


def install_url_handler(home):
    """Makes a script the session's handler of https: addresses; it appends
    each address it is given to a file, whose path is returned."""
    opened = os.path.join(home, "opened.txt")
    script = os.path.join(home, "open-url.sh")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
    os.chmod(script, 0o755)
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "probe-opener.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Probe opener\nNoDisplay=true\n"
                f"Exec={script} %u\nMimeType=x-scheme-handler/https;\n")
    config = os.path.join(home, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/https=probe-opener.desktop\n")
    return opened


def addresses_opened(record):
    if not os.path.exists(record):
        return []
    with open(record) as f:
        return f.read().split()


def desktop_entry_value(path, key):
    """A key of a desktop entry's main group."""
    with open(path, encoding="utf-8") as f:
        return re.search(rf"^{re.escape(key)}=(.*)$", f.read(), re.MULTILINE).group(1)


def notify_calls():
    """The arguments of each Notify call that the mock notification daemon has seen."""
    import dbus
    daemon = dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
    return [args for _, args in dbus.Interface(daemon, "org.freedesktop.DBus.Mock").GetMethodCalls("Notify")]


def notifications_received():
    return [{"app": str(args[0]), "title": str(args[3]), "body": str(args[4])} for args in notify_calls()]


def notification_icons():
    """Each notification's title, app_icon and image-path hint (None when not sent)."""
    return [(str(args[3]), str(args[2]), str(args[6]["image-path"]) if "image-path" in args[6] else None)
            for args in notify_calls()]


def host_memory_below(host, limit):
    """True while the host's resident memory stays below `limit` bytes; else the host is killed and the test fails."""
    with open(f"/proc/{host.pid}/status") as f:
        resident = int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.MULTILINE).group(1)) * 1024
    if resident >= limit:
        host.process.kill()
        raise AssertionError(f"the host grew to {resident >> 20} MiB")
    return True


class Host:
    """One run of the probe host with a given profile (and so one user's
    instance lock, which lives in the profile's runtime folder)."""

    def __init__(self, home, *args, clear_reports=True, env_overrides=None, program=None):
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
        env.update(env_overrides or {})
        if clear_reports:
            http("DELETE", "/_test/reports")
        self.process = subprocess.Popen([program or ARGS.host, *args], env=env)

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
        # The engine's processes outlive the host by a moment and still write
        # their caches into the profile, which the test then removes.
        engine = [pid for pid, _ in descendants(self.pid)]
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)
        wait_for(lambda: not any(running(pid) for pid in engine), "the engine's processes to end")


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
    def stop_watcher(cls):
        if getattr(cls, "watcher", None):
            cls.watcher.terminate()
            cls.watcher.wait(timeout=10)

    @classmethod
    def restart_watcher(cls):
        cls.stop_watcher()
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
                self.assertIn("frame-src", directives)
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
            with self.subTest("the window's class is the desktop entry's, so docks group it under the entry"):
                wm_class = re.findall(r'"([^"]*)"', window_property(wid, "WM_CLASS"))
                self.assertEqual(wm_class, [desktop_entry_value(ARGS.desktop_entry, "StartupWMClass")] * 2)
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
            with self.subTest("a subscription that ended gets nothing more"):
                once = host_events("host-event-once")
                self.assertEqual(len(once), 1, once)
                self.assertEqual(once[0]["event"], HIDDEN_TO_TRAY)
            self.assertIsNotNone(TRAY.item_of(host.pid), "the tray item stays")
            with self.subTest("SIGTERM ends the program as Quit does"):
                host.process.send_signal(signal.SIGTERM)
                self.assertEqual(host.process.wait(timeout=10), 0)
        finally:
            host.stop()

    def test_a_window_back_from_the_tray_tells_the_page(self):
        # Screens that show today read the date again when the page is shown or the window gains focus.
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home)
        try:
            probe_report()
            tray = host.tray_item()
            close_window(host.visible_window())
            host.wait_hidden()
            wait_for(lambda: {"kind": "visibility", "state": "hidden"} in reports(), "the page hidden with the window")
            seen = len(reports())
            tray.click("Open Tidewell")
            host.visible_window()
            wait_for(lambda: {"kind": "visibility", "state": "visible"} in reports()[seen:], "the page shown again")
            wait_for(lambda: {"kind": "window-focus"} in reports()[seen:], "the window's focus")
        finally:
            host.stop()

    def test_without_a_tray_host_a_close_ends_the_program(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        try:
            with self.subTest("the tray host goes away while the program runs"):
                host = Host(home)
                try:
                    probe_report()
                    host.tray_item()
                    self.stop_watcher()
                    wait_for(lambda: not _has_bus_name("org.kde.StatusNotifierWatcher"), "the watcher to leave")
                    time.sleep(0.5)  # the host hears of it on its own connection
                    close_window(host.visible_window())
                    self.assertEqual(host.process.wait(timeout=10), 0)
                finally:
                    host.stop()
            with self.subTest("there is none from the start"):
                host = Host(home)
                try:
                    probe_report()
                    close_window(host.visible_window())
                    self.assertEqual(host.process.wait(timeout=10), 0)
                finally:
                    host.stop()
        finally:
            self.restart_watcher()

    def test_command_bridge(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        opened = install_url_handler(home)
        daemon = subprocess.Popen([sys.executable, "-m", "dbusmock", "--template", "notification_daemon"],
                                  stdout=subprocess.DEVNULL)
        try:
            wait_for(lambda: _has_bus_name("org.freedesktop.Notifications"), "the notification daemon")
            # The machine-wide autostart folder of this run, never the real one.
            machine = os.path.join(home, "machine-config")
            host = Host(home, env_overrides={"XDG_CONFIG_DIRS": machine})
            try:
                bridge = report_of("bridge")
                with self.subTest("the page's notification reaches the desktop with its title and body, markup escaped"):
                    self.assertEqual(wait_for(notifications_received, "a notification"),
                                     [{"app": IDENTIFIER, "title": "Probe &lt;title&gt; &amp; co",
                                       "body": "Probe &lt;b&gt;body&lt;/b&gt; &amp; more"}])
                    self.assertEqual(bridge["notificationPermission"], "granted")
                with self.subTest("run from the build tree, it carries the program's icon by name and as a file"):
                    [(_, icon, image)] = notification_icons()
                    self.assertEqual(icon, IDENTIFIER)
                    self.assertTrue(image.startswith("file:///"), image)
                    with open(urllib.parse.unquote(image[len("file://"):]), "rb") as sent, \
                            open(os.path.join(ARGS.designs, "default.png"), "rb") as design:
                        self.assertEqual(sent.read(), design.read())
                with self.subTest("app version, also with several calls open at once"):
                    self.assertEqual(bridge["version"], {"ok": "1.0.1"})
                    self.assertEqual(bridge["concurrentVersions"], [{"ok": "1.0.1"}] * 2)
                with self.subTest("refusals carry the host's text"):
                    self.assertEqual(bridge["outsideSet"],
                                     {"error": "Command plugin:dialog|message not allowed by ACL"})
                    self.assertEqual(bridge["unknownHostCommand"], {"error": "Command no_such_command not found"})
                    self.assertEqual(bridge["unpickedRead"], {"error": "forbidden path: /etc/hostname"})
                    self.assertEqual(bridge["refusedUrl"],
                                     {"error": "Not allowed to open url https://tidewell.app.evil.example/"})
                with self.subTest("a call without this run's key is refused"):
                    self.assertEqual(bridge["wrongKey"],
                                     {"ok": {"error": "Command plugin:app|version not allowed by ACL"}})
                with self.subTest("host commands go through the bridge too"):
                    http_post_report({"kind": "driver", "action": "tray-labels"})
                    self.assertEqual(report_of("tray-labels")["answer"], {"ok": None})
                    tray = host.tray_item()
                    self.assertEqual([label for _, label in tray.menu_items()], ["潮井を開く", "終了"])
                    self.assertEqual(tray.tooltip(), "潮井")
                with self.subTest("start with the system answers over the bridge"):
                    http_post_report({"kind": "driver", "action": "autostart"})
                    autostart = report_of("autostart")
                    del autostart["kind"]
                    # The query sent beside "enable" may run before or after it.
                    self.assertIn(autostart.pop("during"), [{"ok": True}, {"ok": False}])
                    self.assertEqual(autostart, {"before": {"ok": False}, "enabled": {"ok": None},
                                                 "after": {"ok": True}, "disabled": {"ok": None},
                                                 "end": {"ok": False}})
                with self.subTest("links for a new window and navigation away go to open_url; the page stays"):
                    http_post_report({"kind": "driver", "action": "links"})
                    links = report_of("links")
                    self.assertEqual(links["alert"], "undefined")
                    self.assertEqual(links["stayed"], "tidewell://localhost/index.html")
                with self.subTest("only the admitted addresses reached the system's handler"):
                    self.assertEqual(bridge["admittedUrl"], {"ok": None})
                    expected = ["https://tidewell.app/probe", "https://tidewell.app/linked",
                                "https://tidewell.app/navigated"]
                    wait_for(lambda: len(addresses_opened(opened)) >= 3, "the URL handler")
                    time.sleep(0.5)  # a refused address would arrive late
                    self.assertEqual(sorted(addresses_opened(opened)), sorted(expected))
            finally:
                host.stop()
        finally:
            daemon.terminate()
            daemon.wait(timeout=10)

    def test_a_web_process_that_dies_is_replaced_and_the_page_loaded_again(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        host = Host(home)
        try:
            probe_report()
            web = wait_for(lambda: _descendants_named(host.pid, "WebKitWebProces"), "the web process")
            http("DELETE", "/_test/reports")
            for pid in web:
                os.kill(pid, signal.SIGKILL)
            probe_report()
            self.assertIsNone(host.process.poll())
        finally:
            host.stop()

    def test_the_autostart_entry_starts_the_program_from_where_it_runs(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        # A copy outside the build folder stands for an installed program.
        installed = os.path.join(home, "usr", "bin", "tidewell")
        os.makedirs(os.path.dirname(installed))
        shutil.copy2(ARGS.host, installed)
        for program in (ARGS.host, installed):
            with self.subTest(program=program):
                machine = os.path.join(home, "machine-config")
                host = Host(home, env_overrides={"XDG_CONFIG_DIRS": machine}, program=program)
                try:
                    report_of("bridge")
                    http_post_report({"kind": "driver", "action": "autostart-on"})
                    self.assertEqual(report_of("autostart-on")["enabled"], {"ok": None})
                    entry = os.path.join(machine, "autostart", "Tidewell.desktop")
                    self.assertEqual(desktop_entry_value(entry, "Exec"), f"{program} --hidden")
                finally:
                    host.stop()

    def test_files_picked_in_the_dialogs_are_admitted(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        chosen = os.path.join(home, "records.json")
        with open(chosen, "w") as f:
            f.write('{"events":[]}')
        saved = os.path.join(home, "export.json")
        host = Host(home)
        try:
            main = host.visible_window()
            report_of("bridge")
            http_post_report({"kind": "driver", "action": "dialogs", "path": chosen})
            pick_in_dialog(host, main, chosen, select_all=False)
            opened = report_of("opened")
            with self.subTest("a file no dialog picked is refused, then readable once picked"):
                self.assertEqual(opened["beforePick"], {"error": f"forbidden path: {chosen}"})
                self.assertEqual(opened["picked"], {"ok": chosen})
                self.assertEqual(opened["text"], '{"events":[]}')
                self.assertEqual(opened["size"], 13)
            pick_in_dialog(host, main, saved, select_all=True)
            cancel_dialog(host, main)
            result = report_of("saved")
            with self.subTest("the file named in the save dialog is written; a cancelled dialog answers null"):
                self.assertEqual(result["saved"], {"ok": saved})
                self.assertEqual(result["wrote"], {"ok": None})
                with open(saved, encoding="utf-8") as f:
                    self.assertEqual(f.read(), '{"saved":"冬至"}')
                self.assertEqual(result["cancelled"], {"ok": None})
        finally:
            host.stop()

    def secret_step(self, step, op, token=None):
        request = {"kind": "driver", "action": "secret", "step": step, "op": op}
        if token is not None:
            request["token"] = token
        http_post_report(request)
        return report_of(f"secret-{step}")["answer"]

    def test_secret_store_keeps_the_token_and_the_host_name_stays_home(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        # A real secret store on this test's bus: gnome-keyring with a new
        # login keyring, unlocked by the password on its standard input.
        keyring_env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime_dir(home),
                           XDG_DATA_HOME=os.path.join(home, "data"))
        keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, env=keyring_env)
        keyring.stdin.write(b"probe keyring password")
        keyring.stdin.close()

        def lookup():
            found = subprocess.run(["secret-tool", "lookup", "item", "sign-in-token"], env=keyring_env,
                                   capture_output=True, text=True)
            return found.stdout

        try:
            wait_for(lambda: _has_bus_name("org.freedesktop.secrets"), "the secret store")
            host = Host(home)
            try:
                report_of("bridge")
                with self.subTest("set: the keyring holds the token"):
                    self.assertEqual(self.secret_step(1, "set", "T-probe-1"), {"ok": None})
                    self.assertEqual(lookup(), "T-probe-1")
                with self.subTest("get answers it"):
                    self.assertEqual(self.secret_step(2, "get"), {"ok": "T-probe-1"})
                with self.subTest("a set without a text token is refused and changes nothing"):
                    self.assertEqual(self.secret_step(3, "set"),
                                     {"error": "invalid args `token` for command `set`: not a text"})
                    self.assertEqual(lookup(), "T-probe-1")
                with self.subTest("delete: the keyring holds nothing, get answers null"):
                    self.assertEqual(self.secret_step(4, "delete"), {"ok": None})
                    self.assertEqual(lookup(), "")
                    self.assertEqual(self.secret_step(5, "get"), {"ok": None})
                with self.subTest("the page cannot ask for the machine's name"):
                    http_post_report({"kind": "driver", "action": "hostname"})
                    self.assertEqual(report_of("hostname")["answer"],
                                     {"error": "Command plugin:os|hostname not allowed by ACL"})
            finally:
                host.stop()
        finally:
            keyring.terminate()
            keyring.wait(timeout=10)

    def test_without_a_secret_store_the_calls_are_refused_and_the_host_stays(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        # A bus of its own that can start no service, so no secret store appears.
        config = os.path.join(home, "bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" '
                    '"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    f'<busconfig><type>session</type><listen>unix:dir={home}</listen>'
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        bus = subprocess.Popen(["dbus-daemon", "--config-file", config, "--print-address", "--nofork"],
                               stdout=subprocess.PIPE, text=True)
        try:
            address = bus.stdout.readline().strip()
            host = Host(home, env_overrides={"DBUS_SESSION_BUS_ADDRESS": address})
            try:
                report_of("bridge")
                for step, op, token in ((1, "get", None), (2, "set", "T-probe-2"), (3, "delete", None)):
                    with self.subTest(op=op):
                        answer = self.secret_step(step, op, token)
                        self.assertTrue(answer.get("error", "").startswith("secret store unavailable: "), answer)
                self.assertIsNone(host.process.poll())
            finally:
                host.stop()
        finally:
            bus.terminate()
            bus.wait(timeout=10)
            bus.stdout.close()

    def test_an_archive_goes_out_and_back_byte_for_byte(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        folder = os.path.join(home, "我的 檔案")
        os.makedirs(folder)
        path = os.path.join(folder, "潮井 備份.json")
        archive = {"formatVersion": 1, "exportedAt": "2026-03-15T01:30:00Z",
                   "events": [{"id": "E1", "title": "冬至 🀄 𠀋𡈽", "notes": "行一\n« 二 »"}], "reminders": []}
        text = json.dumps(archive, ensure_ascii=False, indent=1)
        host = Host(home)
        try:
            main = host.visible_window()
            report_of("bridge")
            http_post_report({"kind": "driver", "action": "archive", "text": text})
            pick_in_dialog(host, main, path, select_all=True)
            pick_in_dialog(host, main, path, select_all=False)
            result = report_of("archive")
            self.assertEqual((result["saved"], result["wrote"], result["picked"]), ({"ok": path}, {"ok": None}, {"ok": path}))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), text.encode("utf-8"))
            self.assertEqual((result["size"], result["written"], result["sameText"]), (len(text.encode("utf-8")),) * 2 + (True,))
        finally:
            host.stop()

    def test_a_picked_pipe_device_or_growing_file_neither_stops_the_window_nor_fills_memory(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        pipe = os.path.join(home, "pipe.json")
        os.mkfifo(pipe)
        growing = os.path.join(home, "growing.json")
        with open(growing, "w") as f:
            f.write("{}")
        host = Host(home)
        try:
            main = host.visible_window()
            report_of("bridge")

            def pick(step, path):
                http_post_report({"kind": "driver", "action": "picked-file", "step": step})
                pick_in_dialog(host, main, path, select_all=False)
                return report_of(f"stat-{step}")

            def read(step):
                http_post_report({"kind": "driver", "action": "go", "step": step})
                # A read that ran away would take the machine's memory with it: the host is stopped first.
                return wait_for(lambda: host_memory_below(host, 2 << 30) and
                                next((r for r in reports() if r["kind"] == f"read-{step}"), None),
                                f"the read of {step}")

            for step, path in (("pipe", pipe), ("device", "/dev/zero")):
                with self.subTest("refused at once, with no writer and no end", step=step):
                    self.assertEqual(pick(step, path)["isFile"], False)
                    self.assertEqual(read(step)["error"], f"failed to open {path}: not a regular file")
                    self.assertEqual(len(window_ids(host, only_visible=True)), 1)
            with self.subTest("a file that grew after its size was taken arrives one byte over the import limit"):
                self.assertEqual(pick("growing", growing)["size"], 2)
                with open(growing, "a") as f:
                    f.write(" " * (16 << 20))
                self.assertEqual(read("growing")["length"], (8 << 20) + 1)
        finally:
            with contextlib.suppress(OSError):  # a host stuck opening the pipe is let go
                os.close(os.open(pipe, os.O_WRONLY | os.O_NONBLOCK))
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

    def test_without_a_display_start_up_says_so_and_fails(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        env = dict(os.environ, DISPLAY=":nowhere", XDG_RUNTIME_DIR=runtime_dir(home),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        env.pop("WAYLAND_DISPLAY", None)
        ended = subprocess.run([ARGS.host], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(ended.returncode, 1, ended.stderr)  # not killed by SIGABRT, no core dump
        self.assertIn("error while running Tidewell: cannot open the display :nowhere", ended.stderr)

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


    # The real program with its real front end, against the test service: the
    # page's background duties as the desktop sees them.

    def seed(self, home, entries):
        """Runs the probe host on the profile to write local-storage entries, then quits it from the tray."""
        probe = Host(home)
        try:
            probe_report()
            http_post_report({"kind": "driver", "action": "seed", "entries": entries})
            report_of("seeded")
            time.sleep(2)  # let the web view's storage reach the disk
            probe.tray_item().click("Quit")
            self.assertEqual(probe.process.wait(timeout=20), 0)
        finally:
            probe.stop()

    def program(self, home):
        return Host(home, program=ARGS.app_host, env_overrides={"TZ": ZONE})

    def design_pixels(self, name):
        """The design's pixels as a tray item carries them: ARGB32 in network byte order."""
        import gi
        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf
        pixbuf = GdkPixbuf.Pixbuf.new_from_file(os.path.join(ARGS.designs, name + ".png"))
        self.assertTrue(pixbuf.get_has_alpha())
        rgba = pixbuf.get_pixels()
        width, stride = pixbuf.get_width(), pixbuf.get_rowstride()
        argb = bytearray()
        for y in range(pixbuf.get_height()):
            row = rgba[y * stride:y * stride + width * 4]
            for x in range(0, len(row), 4):
                argb += bytes((row[x + 3], row[x], row[x + 1], row[x + 2]))
        return bytes(argb)

    def test_background_duties_of_the_real_front_end(self):
        home = tempfile.mkdtemp(dir=self.tmp.name)
        daemon = subprocess.Popen([sys.executable, "-m", "dbusmock", "--template", "notification_daemon"],
                                  stdout=subprocess.DEVNULL)
        try:
            wait_for(lambda: _has_bus_name("org.freedesktop.Notifications"), "the notification daemon")
            now = datetime.datetime.now(zoneinfo.ZoneInfo(ZONE))
            if now.hour == 0 and now.minute < 3:  # keep the reminder on today's date
                time.sleep(180)
                now = datetime.datetime.now(zoneinfo.ZoneInfo(ZONE))
            due = now - datetime.timedelta(minutes=2)
            reminder = {
                "id": "5D4C3B2A-1F0E-4D9C-8B7A-6F5E4D3C2B1A", "kind": "birthday", "title": "Tea & <cake>",
                "usesLunarCalendar": False, "lunarMonth": None, "lunarDay": None, "isLeapMonth": False,
                "leapFallback": "sameDayInNormalMonth", "shortMonthFallback": "lastDayOfMonth",
                "gregorianAnchor": f"2000-{due:%m-%d}", "leadDays": 0,
                "triggerTimeMinutes": due.hour * 60 + due.minute, "isEnabled": True,
            }
            self.seed(home, {"tidewell.reminders.v1": json.dumps([reminder])})
            # As a package installs it: the icon under the identifier in the hicolor theme.
            installed = os.path.join(home, "data", "icons", "hicolor", "256x256", "apps")
            os.makedirs(installed)
            shutil.copy(os.path.join(ARGS.designs, "default.png"), os.path.join(installed, IDENTIFIER + ".png"))
            reminder_title = "Tea &amp; &lt;cake&gt;"
            reminder_body = f"{due:%Y/%m/%d} · {JA_WEEKDAYS[due.weekday()]}"
            notices = lambda title: [n for n in notifications_received() if n["title"] == title]

            first = self.program(home)
            try:
                tray = first.tray_item()
                with self.subTest("the tray speaks the system language"):
                    wait_for(lambda: tray.tooltip() == "潮井：リマインダーは動作中", "the page's tray texts")
                    self.assertEqual([label for _, label in tray.menu_items()], ["潮井を開く", "終了"])
                with self.subTest("a reminder that fell due before the start is shown once, escaped, in Japanese"):
                    wait_for(lambda: notices(reminder_title), "the reminder's notification")
                    shown_at = time.monotonic()
                    self.assertEqual(notices(reminder_title),
                                     [{"app": IDENTIFIER, "title": reminder_title, "body": reminder_body}])
                with self.subTest("with the icon installed, the notification names it and sends no file"):
                    self.assertEqual([(icon, image) for title, icon, image in notification_icons()
                                      if title == reminder_title], [(IDENTIFIER, None)])
                with self.subTest("the first close tells once that the program goes on in the tray"):
                    close_window(first.visible_window())
                    first.wait_hidden()
                    wait_for(lambda: notices("潮井はバックグラウンドで動作中です"), "the close-to-tray notice")
                    tray.click("潮井を開く")
                    close_window(first.visible_window())
                    first.wait_hidden()
                    time.sleep(2)
                    self.assertEqual(len(notices("潮井はバックグラウンドで動作中です")), 1)
                with self.subTest("the reminder is not shown again a minute later"):
                    time.sleep(max(0.0, 61 - (time.monotonic() - shown_at)))
                    self.assertEqual(len(notices(reminder_title)), 1)
                time.sleep(1)  # let the web view's storage reach the disk
                tray.click("終了")
                self.assertEqual(first.process.wait(timeout=20), 0)
            finally:
                first.stop()

            self.seed(home, {"tidewell.settings.v1": json.dumps(
                {"language": "zh-Hans", "followSystemLanguage": False, "appIcon": "inkwash"})})
            again = self.program(home)
            try:
                tray = again.tray_item()
                with self.subTest("after a restart: the stored language's texts and the stored design"):
                    wait_for(lambda: tray.tooltip() == "潮井：提醒照常运行", "the page's tray texts")
                    self.assertEqual([label for _, label in tray.menu_items()], ["打开潮井", "退出"])
                    inkwash = self.design_pixels("inkwash")
                    wait_for(lambda: [p for _, _, p in tray.icon_pixmaps()] == [inkwash], "the inkwash design")
                with self.subTest("and no repeat of the reminder"):
                    time.sleep(3)
                    self.assertEqual(len(notices(reminder_title)), 1)
            finally:
                again.stop()
        finally:
            daemon.terminate()
            daemon.wait(timeout=10)


def _descendants_named(root, name):
    """Processes below `root` whose command name (cut at 15 characters) is `name`."""
    return [pid for pid, comm in descendants(root) if comm == name]


def _has_bus_name(name):
    found = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                           capture_output=True, text=True)
    return "boolean true" in found.stdout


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
    parser.add_argument("--app-host", required=True)
    parser.add_argument("--designs", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--desktop-entry", required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    TRAY = TrayHost()
    unittest.main(argv=[sys.argv[0], "-v", *rest])
