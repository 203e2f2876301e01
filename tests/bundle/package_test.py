"""The Debian package as built, checked, installed into this machine and removed.

scripts/package-test builds the package and runs this as root (or through sudo)
under Xvfb and dbus-run-session. The package lives in /usr for a short while,
so every run on the machine takes a machine-wide lock first, and whatever ends
the run, the package is purged again.

The stand-in service is one systemd system service for the machine, on the
address its socket unit holds. Where systemd runs, the installed units
themselves are started and checked; where it does not (a container), the
units are verified, the test holds the socket unit's address itself (it must
then run as root, not through sudo, which would not pass the socket on) and
runs the service unit's command line on it as an unprivileged user in the
state folder systemd would make.
"""
import argparse
import atexit
import fcntl
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host-e2e"))
from processes import descendants  # noqa: E402  (shared with the host end-to-end tests)

ARGS = None
PACKAGE = "tidewell"
IDENTIFIER = "com.harlune.tidewell"
LOCK = "/tmp/tidewell-package-test.lock"
ENTRY = f"/usr/share/applications/{IDENTIFIER}.desktop"
METAINFO = f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml"
SERVICE = "tidewell-service.service"
SOCKET = "tidewell-service.socket"
UNIT = f"/usr/lib/systemd/system/{SERVICE}"
SOCKET_UNIT = f"/usr/lib/systemd/system/{SOCKET}"
# Where enabling links the units, and where deb-systemd-helper keeps its records.
WANTS = f"/etc/systemd/system/multi-user.target.wants/{SERVICE}"
SOCKET_WANTS = f"/etc/systemd/system/sockets.target.wants/{SOCKET}"
HELPER_STATE = ("/var/lib/systemd/deb-systemd-helper-enabled", "/var/lib/systemd/deb-systemd-helper-masked")
# The state folder; a dynamic user's is a link to the private one.
STATE = "/var/lib/tidewell"
PRIVATE_STATE = "/var/lib/private/tidewell"
DATA = "/usr/share/tidewell/service-data"
SEARCH_PATH = "/usr/local/bin:/usr/bin:/bin"
# Dynamic users get ids in this range (systemd's DYNAMIC_UID_MIN..MAX).
DYNAMIC_UIDS = range(61184, 65520)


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


def package_status():
    return run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout


def installed():
    return package_status().endswith(" installed")


def systemd_runs():
    return os.path.isdir("/run/systemd/system")


def systemctl(*args):
    return run(*as_root("systemctl", *args))


def unit_value(name, unit=SERVICE):
    return systemctl("show", "-P", name, unit).stdout.strip()


def policy_allows(action):
    """Whether the machine's policy-rc.d lets the maintainer scripts start or
    stop services (container images often forbid it)."""
    policy = "/usr/sbin/policy-rc.d"
    return not os.access(policy, os.X_OK) or run(policy, SERVICE, action).returncode != 101


def purge_package():
    """Nothing of the package left: stopped, removed and purged."""
    Package.stop_by_hand()
    for unit in (SERVICE, SOCKET):
        if systemd_runs() and systemctl("is-active", "--quiet", unit).returncode == 0:
            systemctl("stop", unit)
    if package_status():
        purged = dpkg("--purge", PACKAGE)
        if purged.returncode != 0:
            print(f"package test: dpkg --purge {PACKAGE} failed:\n{purged.stderr}", file=sys.stderr)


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


def bind_as(user, port):
    """What binding 127.0.0.1:port as `user` meets: "bound" or the error ("EACCES")."""
    script = ("import errno, socket\ns = socket.socket()\ntry:\n    s.bind(('127.0.0.1', %d)); print('bound')\n"
              "except OSError as e:\n    print(errno.errorcode[e.errno])" % int(port))
    if user == "root":
        return run(*as_root("/usr/bin/python3", "-c", script)).stdout.strip()
    return run(*as_root("setpriv", f"--reuid={user}", f"--regid={user if user != 'nobody' else 'nogroup'}",
                        "--clear-groups", "/usr/bin/python3", "-c", script)).stdout.strip()


def listening_on(port):
    """Whether some socket listens on 127.0.0.1:port (0A is LISTEN)."""
    local = f"0100007F:{int(port):04X}"
    with open("/proc/net/tcp") as f:
        return any(row.split()[1] == local and row.split()[3] == "0A" for row in f.readlines()[1:])


class SocketUnitByHand:
    """Where systemd does not run: what tidewell-service.socket does, by hand.
    Root holds the listening socket for as long as this object lives and hands
    it to each run of the unit's command line (as an unprivileged user in the
    state folder systemd would make) the way systemd does: descriptor 3 and
    LISTEN_PID / LISTEN_FDS naming it."""

    def __init__(self, port, command):
        assert os.geteuid() == 0, "without systemd the package test runs as root itself (not through sudo)"
        self.held = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        # As systemd sets it: else the connections' TIME_WAIT would keep
        # anyone from binding the port for a minute after the test.
        self.held.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.held.bind(("127.0.0.1", int(port)))
        self.held.listen(64)
        self.command = command
        self.service = None

    def start(self):
        held = self.held.fileno()
        # The socket moves to descriptor 3; LISTEN_PID names the service's
        # own process, the shell's, which exec keeps.
        shell = f'exec 3<&{held} {held}<&-; LISTEN_PID=$$ LISTEN_FDS=1 exec "$@"'
        self.service = subprocess.Popen(
            ["bash", "-c", shell, "bash", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
             *self.command],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, pass_fds=(held,))
        return self.service.stdout.readline()

    def stop_service(self):
        if self.service and self.service.poll() is None:
            self.service.terminate()
            self.service.wait(timeout=10)
        if self.service:
            self.service.stdout.close()
        self.service = None

    def close(self):
        self.stop_service()
        self.held.close()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def cache_value(name):
    with open(os.path.join(ARGS.build, "CMakeCache.txt")) as f:
        return re.search(rf"^{name}:[A-Z]+=(.*)$", f.read(), re.MULTILINE).group(1)


def answers(port):
    """The status of the service's data-pack index on the port, or None."""
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/datapack/index.json", timeout=5) as answer:
            return answer.status
    except OSError:
        return None


def connected_to(pid, port):
    """Whether a process at or below `pid` holds a TCP connection to 127.0.0.1:port
    (the web engine's network process makes the program's requests)."""
    sockets = set()
    for process in [pid, *(child for child, _ in descendants(pid))]:
        try:
            for fd in os.listdir(f"/proc/{process}/fd"):
                target = os.readlink(f"/proc/{process}/fd/{fd}")
                if target.startswith("socket:["):
                    sockets.add(target[8:-1])
        except OSError:
            continue
    peer = f"0100007F:{int(port):04X}"
    with open("/proc/net/tcp") as f:
        rows = [line.split() for line in f.readlines()[1:]]
    # sl local remote state ... inode (the tenth field); 01 is ESTABLISHED.
    return any(row[2] == peer and row[3] == "01" and row[9] in sockets for row in rows)


class Package(unittest.TestCase):
    """In order: the built package, the installed one, its removal."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tidewell-package-")
        found = [f for f in os.listdir(os.path.join(ARGS.build, "package")) if f.endswith(".deb")]
        assert len(found) == 1, found
        cls.deb = os.path.join(ARGS.build, "package", found[0])
        # "drwxr-xr-x root/root 0 2026-12-12 21:00 ./usr/bin/" → "/usr/bin", "root/root"
        listing = [line.split(None, 5) for line in run("dpkg-deb", "-c", cls.deb).stdout.splitlines()]
        cls.files = {fields[5][1:].split(" -> ")[0].rstrip("/") for fields in listing} - {""}
        cls.owners = {fields[1] for fields in listing}
        cls.extracted = os.path.join(cls.tmp, "extracted")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.extracted], check=True)
        cls.icon_sizes = sorted(int(f[:-4]) for f in os.listdir(os.path.join(ARGS.source, "icons", "bundle")))
        cls.port = re.search(r":(\d+)/?$", cache_value("TIDEWELL_SERVICE_URL")).group(1)
        # Where systemd does not run: the socket unit's and the service's
        # work, done by the test (SocketUnitByHand).
        cls.by_hand = None

    @classmethod
    def tearDownClass(cls):
        cls.stop_by_hand()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def stop_by_hand(cls):
        if cls.by_hand:
            cls.by_hand.close()
        cls.by_hand = None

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
            ENTRY, METAINFO, UNIT, SOCKET_UNIT,
            *(f"/usr/share/icons/hicolor/{n}x{n}/apps/{IDENTIFIER}.png" for n in self.icon_sizes),
        }
        with self.subTest("every file at its place, root's, and no build or test program and no user unit"):
            self.assertEqual(expected - self.files, set())
            self.assertEqual({f for f in self.files if f.startswith("/usr/bin/")},
                             {"/usr/bin/tidewell", "/usr/bin/tidewell-service"})
            self.assertEqual([f for f in self.files if f != "/usr" and not f.startswith("/usr/")], [])
            self.assertEqual([f for f in self.files if "/systemd/user" in f], [])
            self.assertEqual(self.owners, {"root/root"})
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
        unit, socket_unit = self.extracted + UNIT, self.extracted + SOCKET_UNIT
        with self.subTest("the system unit runs the installed service as a user of its own, wanted at boot"):
            self.assertEqual(
                {key: desktop_value(unit, key) for key in ("ExecStart", "DynamicUser", "StateDirectory", "WantedBy")},
                {"ExecStart": f"/usr/bin/tidewell-service --data {DATA} --db {STATE}/accounts.db",
                 "DynamicUser": "yes", "StateDirectory": "tidewell", "WantedBy": "multi-user.target"})
        with self.subTest("its address is a port only root may bind, held from boot by its socket unit"):
            self.assertLess(int(self.port), 1024)
            self.assertEqual(
                {key: desktop_value(socket_unit, key) for key in ("ListenStream", "WantedBy")},
                {"ListenStream": f"127.0.0.1:{self.port}", "WantedBy": "sockets.target"})
            self.assertEqual(desktop_value(unit, "Requires"), SOCKET)
        with self.subTest("limits that fit the service's own, and restarts that never end in failure"):
            limits = {key: desktop_value(unit, key) for key in
                      ("TasksMax", "LimitNOFILE", "MemoryHigh", "MemoryMax", "Restart", "RestartSec",
                       "StartLimitIntervalSec")}
            print(f"\nsystem unit limits: {limits}", file=sys.stderr)
            self.assertEqual(limits, {"TasksMax": "4352", "LimitNOFILE": "8192", "MemoryHigh": "768M",
                                      "MemoryMax": "1G", "Restart": "on-failure", "RestartSec": "2s",
                                      "StartLimitIntervalSec": "0"})
        with self.subTest("the unit's sandbox leaves the service little exposure"):
            # Exposure on systemd's scale of 0 to 10, given in tenths; 2.0 and
            # below leaves it no privilege, device, kernel or home access.
            rated = run("systemd-analyze", "security", "--offline=true", "--threshold=20", unit)
            self.assertEqual(rated.returncode, 0, rated.stdout[-300:] + rated.stderr)
            print("system unit: " + rated.stdout.strip().splitlines()[-1], file=sys.stderr)

    def test_2_installed(self):
        purge_package()  # a run that was killed outright may have left it
        self.assertFalse(listening_on(self.port), f"another program listens on 127.0.0.1:{self.port} (`make run`, "
                                                  "a bench?); the installed service needs that address")
        done = dpkg("-i", self.deb)
        self.assertEqual(done.returncode, 0, done.stderr)
        with self.subTest("the installed service answers --help"):
            helped = run("/usr/bin/tidewell-service", "--help")
            self.assertEqual(helped.returncode, 0, helped.stderr)
            self.assertIn("usage: tidewell-service", helped.stdout)
        with self.subTest("the desktop entry's command is the installed program"):
            self.assertEqual(shutil.which(desktop_value(ENTRY, "Exec"), path=SEARCH_PATH), "/usr/bin/tidewell")
        with self.subTest("the units are valid and enabled for the machine"):
            verified = run(*as_root("systemd-analyze", "verify", UNIT, SOCKET_UNIT))
            self.assertEqual((verified.returncode, verified.stderr.strip()), (0, ""))
            self.assertEqual(os.path.realpath(WANTS), os.path.realpath(UNIT))
            self.assertEqual(os.path.realpath(SOCKET_WANTS), os.path.realpath(SOCKET_UNIT))
        if systemd_runs():
            self.check_running_unit()
        else:
            self.start_by_hand()
        with self.subTest("the service answers on the compiled-in port"):
            self.assertEqual(wait_for(lambda: answers(self.port), "the service to answer", timeout=30), 200)
        with self.subTest("two users' programs show the almanac from the one service"):
            self.run_two_programs()
        with self.subTest("while the service is stopped its address stays held, and no other user can take it"):
            self.stop_and_come_back()

    def check_running_unit(self):
        with self.subTest("the socket holds the address, the unit is active as a dynamic user, its database in the state folder"):
            if policy_allows("start"):
                wait_for(lambda: unit_value("ActiveState") == "active", "the package to start the unit", timeout=30)
            else:
                # The machine forbids packages to start services: the
                # administrator starts it, as this test does.
                self.assertEqual(unit_value("ActiveState"), "inactive")
                started = systemctl("start", SERVICE)
                self.assertEqual(started.returncode, 0, started.stderr)
            self.assertEqual(unit_value("ActiveState"), "active")
            self.assertEqual(unit_value("ActiveState", SOCKET), "active")
            self.assertEqual(unit_value("NRestarts"), "0")
            with open(f"/proc/{unit_value('MainPID')}/status") as f:
                uid = int(re.search(r"^Uid:\s+(\d+)", f.read(), re.MULTILINE).group(1))
            self.assertIn(uid, DYNAMIC_UIDS)
            self.assertEqual(run("getent", "passwd", str(uid)).stdout.split(":")[0], "tidewell-service")
            wait_for(lambda: os.path.exists(f"{STATE}/accounts.db"), "the accounts database")
            self.assertEqual(os.path.realpath(STATE), PRIVATE_STATE)

    def start_by_hand(self):
        """No systemd: the socket unit's address held by the test, and the
        service unit's own command line run on it as an unprivileged user in
        the state folder systemd would make for it."""
        with open(SOCKET_UNIT) as f:
            address = re.search(r"^ListenStream=127\.0\.0\.1:(\d+)$", f.read(), re.MULTILINE).group(1)
        with open(UNIT) as f:
            command = re.search(r"^ExecStart=(.*)$", f.read(), re.MULTILINE).group(1).split()
        made = run(*as_root("install", "-d", "-o", "nobody", "-g", "nogroup", "-m", "0755", STATE))
        self.assertEqual(made.returncode, 0, made.stderr)
        type(self).by_hand = SocketUnitByHand(address, command)
        self.assertIn(f"listening on http://127.0.0.1:{self.port} (data {DATA}", self.by_hand.start())
        self.assertTrue(os.path.exists(f"{STATE}/accounts.db"))

    def stop_and_come_back(self):
        """The service stops; its address stays held by the socket (unit), no
        other user can listen there, and a program that asks meanwhile is
        answered once the service is back."""
        if systemd_runs():
            stopped = systemctl("stop", SERVICE)
            self.assertEqual(stopped.returncode, 0, stopped.stderr)
            self.assertEqual((unit_value("ActiveState"), unit_value("ActiveState", SOCKET)), ("inactive", "active"))
        else:
            self.by_hand.stop_service()
        self.assertTrue(listening_on(self.port), "nothing holds the address while the service is stopped")
        self.assertEqual(bind_as("root", self.port), "EADDRINUSE")  # held
        self.assertEqual(bind_as("nobody", self.port), "EACCES")  # and never a user's to take
        asked = {}
        asking = threading.Thread(target=lambda: asked.update(status=answers(self.port)))
        asking.start()
        if not systemd_runs():
            time.sleep(1)  # the request waits in the socket's queue
            self.assertIn(f"listening on http://127.0.0.1:{self.port}", self.by_hand.start())
        # With systemd the request itself starts the service.
        asking.join()
        self.assertEqual(asked.get("status"), 200)
        if systemd_runs():
            self.assertEqual(unit_value("ActiveState"), "active")

    def run_two_programs(self):
        """Each program in a HOME of its own, running at the same time: each
        connects to the service on the port and draws the calendar from it."""
        programs = []
        try:
            for user in ("first", "second"):
                home = os.path.join(self.tmp, user)
                runtime = os.path.join(home, "runtime")
                os.makedirs(runtime, mode=0o700)
                env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="zh_TW.UTF-8",
                           XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                           XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CONFIG_DIRS=os.path.join(home, "machine-config"))
                for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
                    env.pop(name, None)
                programs.append((user, subprocess.Popen(["/usr/bin/tidewell"], env=env)))
            for user, program in programs:
                wid = wait_for(
                    lambda: run("xdotool", "search", "--onlyvisible", "--pid", str(program.pid)).stdout.split(),
                    f"the {user} program's window")[0]
                wm_class = re.findall(r'"([^"]*)"', run("xprop", "-id", wid, "WM_CLASS").stdout)
                self.assertEqual(wm_class, [desktop_value(ENTRY, "StartupWMClass")] * 2)
                wait_for(lambda: connected_to(program.pid, self.port), f"the {user} program to reach the service")
                # A drawn calendar has many colours; a page still loading, a handful.
                shot = os.path.join(ARGS.build, f"package-test-{user}.png")
                wait_for(lambda: self.screenshot_colours(wid, shot) > 100, f"the {user} program's calendar")
        finally:
            for _, program in programs:
                if program.poll() is None:
                    program.terminate()
                    program.wait(timeout=10)

    @staticmethod
    def screenshot_colours(wid, path):
        """Colours in the window as the screen shows it, raised above the other."""
        subprocess.run(["xdotool", "windowraise", wid], check=True)
        where = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", wid).stdout.split())
        crop = f"{where['WIDTH']}x{where['HEIGHT']}+{where['X']}+{where['Y']}"
        subprocess.run(["import", "-window", "root", "-crop", crop, path], check=True)
        return int(run("identify", "-format", "%k", path).stdout)

    def test_3_removed_without_a_trace(self):
        self.assertTrue(installed(), "the package was not installed")
        if systemd_runs() and not policy_allows("stop"):
            systemctl("stop", SERVICE, SOCKET)  # as the administrator would, where packages may not
        self.stop_by_hand()
        done = dpkg("-r", PACKAGE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertFalse(installed())
        with self.subTest("removed: stopped and disabled, no file of the package, no user; the state kept"):
            self.assertEqual(sorted(f for f in self.files if "tidewell" in f and os.path.lexists(f)), [])
            self.assertEqual([link for link in (WANTS, SOCKET_WANTS) if os.path.lexists(link)], [])
            self.assertEqual(self.helper_records(), [])
            self.assertIsNone(answers(self.port))
            self.assertFalse(listening_on(self.port))
            self.assertEqual(bind_as("nobody", self.port), "EACCES")  # free, and still no user's to take
            self.assertNotEqual(run("getent", "passwd", "tidewell-service").returncode, 0)
            if systemd_runs():
                self.assertEqual((unit_value("LoadState"), unit_value("LoadState", SOCKET)), ("not-found",) * 2)
            self.assertTrue(os.path.isdir(STATE))
        done = dpkg("--purge", PACKAGE)
        self.assertEqual(done.returncode, 0, done.stderr)
        with self.subTest("purged: the state folder is gone too"):
            self.assertEqual(package_status(), "")
            self.assertEqual([path for path in (STATE, PRIVATE_STATE) if os.path.lexists(path)], [])

    @staticmethod
    def helper_records():
        """deb-systemd-helper's records of the unit (enabled links, masks)."""
        return [os.path.join(folder, name) for top in HELPER_STATE for folder, _, names in os.walk(top)
                for name in names if "tidewell" in name]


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
    atexit.register(purge_package)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    unittest.main(argv=[sys.argv[0], "-v", *rest])
