"""The Debian package as built, checked, installed into this machine and removed.

scripts/package-test builds the package and runs this as root (or through sudo)
under Xvfb and dbus-run-session. The package lives in /usr for a short while,
so every run on the machine takes a machine-wide lock first, and whatever ends
the run, the package is removed again.
"""
import argparse
import atexit
import configparser
import fcntl
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

ARGS = None
PACKAGE = "tidewell"
IDENTIFIER = "com.harlune.tidewell"
LOCK = "/tmp/tidewell-package-test.lock"
ENTRY = f"/usr/share/applications/{IDENTIFIER}.desktop"
METAINFO = f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml"
UNIT = "/usr/lib/systemd/user/tidewell-service.service"
UNIT_LINK = "/usr/lib/systemd/user/default.target.wants/tidewell-service.service"
DATA = "/usr/share/tidewell/service-data"
SEARCH_PATH = "/usr/local/bin:/usr/bin:/bin"


def as_root(*command):
    return list(command) if os.geteuid() == 0 else ["sudo", *command]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def dpkg(*args):
    """dpkg as root, waiting while another program (apt-get) holds its lock."""
    deadline = time.monotonic() + 300
    while True:
        done = run(*as_root("dpkg", *args))
        if done.returncode == 0 or "lock" not in done.stderr or time.monotonic() > deadline:
            return done
        time.sleep(5)


def installed():
    return run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout.endswith(" installed")


def remove_package():
    if installed():
        removed = dpkg("-r", PACKAGE)
        if removed.returncode != 0:
            print(f"package test: dpkg -r {PACKAGE} failed:\n{removed.stderr}", file=sys.stderr)


def wait_for(predicate, what, timeout=90):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    raise AssertionError(f"timed out waiting for {what}")


def desktop_value(path, key):
    """A key's value in a desktop entry or unit file, or None."""
    with open(path, encoding="utf-8") as f:
        found = re.search(rf"^{re.escape(key)}=(.*)$", f.read(), re.MULTILINE)
    return found.group(1) if found else None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def cache_value(name):
    with open(os.path.join(ARGS.build, "CMakeCache.txt")) as f:
        return re.search(rf"^{name}:[A-Z]+=(.*)$", f.read(), re.MULTILINE).group(1)


class Package(unittest.TestCase):
    """In order: the built package, the installed one, its removal."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tidewell-package-")
        found = [f for f in os.listdir(os.path.join(ARGS.build, "package")) if f.endswith(".deb")]
        assert len(found) == 1, found
        cls.deb = os.path.join(ARGS.build, "package", found[0])
        # "drwxr-xr-x root/root 0 2026-12-12 21:00 ./usr/bin/" → "/usr/bin"
        listing = run("dpkg-deb", "-c", cls.deb).stdout.splitlines()
        cls.files = {line.split(None, 5)[5][1:].split(" -> ")[0].rstrip("/") for line in listing} - {""}
        cls.extracted = os.path.join(cls.tmp, "extracted")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.extracted], check=True)
        cls.icon_sizes = sorted(int(f[:-4]) for f in os.listdir(os.path.join(ARGS.source, "icons", "bundle")))
        cls.port = re.search(r":(\d+)/?$", cache_value("TIDEWELL_SERVICE_URL")).group(1)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_1_the_built_package(self):
        with self.subTest("name, version and the dependencies dpkg-shlibdeps found"):
            self.assertEqual(self.field("Package"), PACKAGE)
            self.assertEqual(self.field("Version"), "1.0.1")
            for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libc6", "libstdc++6"):
                self.assertIn(library, self.field("Depends"))
        expected = {
            "/usr/bin/tidewell", "/usr/bin/tidewell-service", f"{DATA}/index.json", f"{DATA}/lunar-china.json.gz",
            ENTRY, METAINFO, UNIT, UNIT_LINK,
            *(f"/usr/share/icons/hicolor/{n}x{n}/apps/{IDENTIFIER}.png" for n in self.icon_sizes),
        }
        with self.subTest("every file at its place, and no build or test program"):
            self.assertEqual(expected - self.files, set())
            self.assertEqual({f for f in self.files if f.startswith("/usr/bin/")},
                             {"/usr/bin/tidewell", "/usr/bin/tidewell-service"})
            self.assertEqual([f for f in self.files if f != "/usr" and not f.startswith("/usr/")], [])
        with self.subTest("each icon is a PNG of the size its folder names"):
            self.assertEqual(self.icon_sizes, [16, 24, 32, 48, 64, 256])
            for n in self.icon_sizes:
                self.assertEqual(png_size(f"{self.extracted}/usr/share/icons/hicolor/{n}x{n}/apps/{IDENTIFIER}.png"),
                                 (n, n))
        entry, metainfo = self.extracted + ENTRY, self.extracted + METAINFO
        with self.subTest("the desktop entry and the metainfo pass their validators"):
            checked = run("desktop-file-validate", entry)
            self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
            checked = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            with open(metainfo, encoding="utf-8") as f:
                self.assertIn('<release version="1.0.1"', f.read())
        with self.subTest("the entry names the program in the UI languages, its command, icon and window class"):
            names = {lang: desktop_value(entry, f"Name[{lang}]") for lang in ("zh_TW", "zh_HK", "zh_CN", "ja", "ko")}
            self.assertEqual(names, {"zh_TW": "潮井", "zh_HK": "潮井", "zh_CN": "潮井", "ja": "潮井", "ko": "Tidewell"})
            self.assertEqual([desktop_value(entry, key) for key in ("Name", "Exec", "Icon", "StartupWMClass")],
                             ["Tidewell", "tidewell", IDENTIFIER, IDENTIFIER])
        with self.subTest("the user unit runs the service on the compiled-in address, wanted by every session"):
            unit = self.extracted + UNIT
            self.assertEqual(desktop_value(unit, "ExecStart"),
                             f"tidewell-service --port {self.port} --db %S/tidewell/accounts.sqlite")
            self.assertEqual(desktop_value(unit, "StateDirectory"), "tidewell")
            self.assertEqual(desktop_value(unit, "WantedBy"), "default.target")
            self.assertEqual(os.readlink(self.extracted + UNIT_LINK), "../tidewell-service.service")

    def test_2_installed(self):
        remove_package()  # a run that was killed outright may have left it
        done = dpkg("-i", self.deb)
        self.assertEqual(done.returncode, 0, done.stderr)
        with self.subTest("the installed service answers --help"):
            helped = run("/usr/bin/tidewell-service", "--help")
            self.assertEqual(helped.returncode, 0, helped.stderr)
            self.assertIn("usage: tidewell-service", helped.stdout)
        with self.subTest("the desktop entry's command is the installed program"):
            self.assertEqual(shutil.which(desktop_value(ENTRY, "Exec"), path=SEARCH_PATH), "/usr/bin/tidewell")
        with self.subTest("the unit file"):
            self.check_unit()
        with self.subTest("the installed program shows the almanac from the installed service"):
            self.run_installed_program()

    def check_unit(self):
        if shutil.which("systemd-analyze"):
            # Verifying also resolves the bare program name of ExecStart. A user
            # manager wants a runtime folder, even one of its own.
            runtime = tempfile.mkdtemp(dir=self.tmp)
            verified = run("systemd-analyze", "--user", "verify", UNIT, env=dict(os.environ, XDG_RUNTIME_DIR=runtime))
            if "Failed to initialize manager" not in verified.stderr:
                self.assertEqual((verified.returncode, verified.stderr.strip()), (0, ""))
                return
        # No systemd here, or no user manager to load the unit: its syntax.
        unit = configparser.ConfigParser(interpolation=None, strict=True)
        unit.optionxform = str
        with open(UNIT) as f:
            unit.read_file(f)
        self.assertEqual(unit.sections(), ["Unit", "Service", "Install"])
        self.assertEqual(shutil.which(unit["Service"]["ExecStart"].split()[0], path=SEARCH_PATH),
                         "/usr/bin/tidewell-service")

    def run_installed_program(self):
        home = os.path.join(self.tmp, "home")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        # Started by hand: no user manager runs here. It finds its installed data by itself.
        service = subprocess.Popen(["/usr/bin/tidewell-service", "--port", self.port, "--test-hooks"],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        program = None
        try:
            self.assertIn(f"listening on http://127.0.0.1:{self.port} (data {DATA}", service.stdout.readline())
            env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="zh_TW.UTF-8",
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CONFIG_DIRS=os.path.join(home, "machine-config"))
            for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
                env.pop(name, None)
            program = subprocess.Popen(["/usr/bin/tidewell"], env=env)
            wid = wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--pid", str(program.pid)).stdout.split(),
                           "the installed program's window")[0]
            wm_class = re.findall(r'"([^"]*)"', run("xprop", "-id", wid, "WM_CLASS").stdout)
            self.assertEqual(wm_class, [desktop_value(ENTRY, "StartupWMClass")] * 2)
            wait_for(lambda: any(path.startswith("/datapack/") and path.endswith(".json.gz") for path in self.counts()),
                     "the page to load a data pack from the service")
            # A drawn calendar has many colours; a page still loading, a handful.
            shot = os.path.join(ARGS.build, "package-test.png")
            wait_for(lambda: self.screenshot_colours(shot) > 100, "the calendar to be drawn")
        finally:
            for process in (program, service):
                if process and process.poll() is None:
                    process.terminate()
                    process.wait(timeout=10)
            service.stdout.close()

    @staticmethod
    def screenshot_colours(path):
        subprocess.run(["import", "-window", "root", path], check=True)
        return int(run("identify", "-format", "%k", path).stdout)

    def counts(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/_test/counts", timeout=5) as answer:
            return json.loads(answer.read())

    def test_3_removed_without_a_trace(self):
        self.assertTrue(installed(), "the package was not installed")
        done = dpkg("-r", PACKAGE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertFalse(installed())
        self.assertEqual(sorted(f for f in self.files if "tidewell" in f and os.path.lexists(f)), [])


def take_machine_lock():
    """One package test on the machine at a time: the package is machine-wide."""
    lock = open(LOCK, "a")
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.build = os.path.abspath(ARGS.build)
    held = take_machine_lock()
    atexit.register(held.close)
    # Whatever ends the run (a failure, Ctrl+C, a timeout's SIGTERM), the
    # package leaves the machine again, before the lock is let go.
    atexit.register(remove_package)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    unittest.main(argv=[sys.argv[0], "-v", *rest])
