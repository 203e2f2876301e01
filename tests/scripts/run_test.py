"""scripts/run (`make run`) in a small checkout of its own.

The checkout holds the real scripts/run and scripts/lib/, a configured
service address, stubs for setup and build that only say they ran, the real
service (or a stand-in that fails) and a stand-in program that reports who it
runs as and who serves it. So the run's decisions are checked as they happen,
in seconds, without building anything. The runs through sudo need root (CI
runs ctest as root); the others run as `nobody` when the test is root.
"""
import argparse
import os
import pwd
import random
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import unittest

ARGS = None
NOBODY = pwd.getpwnam("nobody")
STUB = "#!/bin/sh\necho \"{name} ran as $(id -u)\"\n{extra}"
PROGRAM = """#!/bin/sh
echo "program: uid=$(id -u) home=$HOME xauthority=${{XAUTHORITY-unset}} display=${{DISPLAY-unset}}"
for p in /proc/[0-9]*; do
  case "$( {{ tr '\\0' ' ' < "$p/cmdline"; }} 2>/dev/null)" in
    *"--db {db}"*) echo "service: uid=$(awk '/^Uid:/ {{print $2}}' "$p/status")" ;;
  esac
done
"""


def listening_ports():
    ports = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for row in f.readlines()[1:]:
                local, state = row.split()[1], row.split()[3]
                if state == "0A":
                    ports.add(int(local.rsplit(":", 1)[1], 16))
    return ports


def unprivileged_port_start():
    with open("/proc/sys/net/ipv4/ip_unprivileged_port_start") as f:
        return int(f.read())


def free_privileged_port():
    """A port below those any user may bind that nothing listens on."""
    taken = listening_ports()
    return random.choice([p for p in range(600, min(1000, unprivileged_port_start())) if p not in taken])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Checkout:
    """A checkout in a temporary folder that every user may enter."""

    def __init__(self, port, service=None):
        self.top = tempfile.mkdtemp(prefix="tidewell-run-test-")
        os.chmod(self.top, 0o755)
        self.root = os.path.join(self.top, "checkout")
        self.state = os.path.join(self.top, "state")
        shutil.copytree(os.path.join(ARGS.source, "scripts"), os.path.join(self.root, "scripts"))
        self.write("scripts/setup", STUB.format(name="setup", extra=""), 0o755)
        self.write("scripts/build", STUB.format(name="build", extra="touch build/built\n"), 0o755)
        self.write("build/CMakeCache.txt", f"TIDEWELL_SERVICE_URL:STRING=http://127.0.0.1:{port}\n")
        self.write("build/service-data/index.json", '{"packs": []}\n')
        self.write("build/src/tidewell", PROGRAM.format(db=os.path.join(self.state, "db", "accounts.db")), 0o755)
        if service:
            self.write("build/service/tidewell-service", service, 0o755)
        else:
            os.makedirs(os.path.join(self.root, "build/service"))
            shutil.copy(ARGS.service, os.path.join(self.root, "build/service/tidewell-service"))

    def write(self, path, text, mode=0o644):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        os.chmod(full, mode)

    def run(self, env, as_nobody=False):
        command = [os.path.join(self.root, "scripts", "run")]
        if as_nobody and os.geteuid() == 0:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        base = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
                "TIDEWELL_RUN_STATE_DIR": self.state}
        return subprocess.run(command, env={**base, **env}, capture_output=True, text=True, timeout=300,
                              stdin=subprocess.DEVNULL)

    def owned_by_root(self):
        found = []
        for folder, dirs, files in os.walk(self.root):
            found += [os.path.join(folder, name) for name in dirs + files
                      if os.lstat(os.path.join(folder, name)).st_uid == 0]
        return found

    def give_to_nobody(self, leave=()):
        """The checkout becomes nobody's, but for the files named in `leave`."""
        for folder, dirs, files in os.walk(self.root):
            for name in dirs + files:
                path = os.path.join(folder, name)
                if os.path.relpath(path, self.root) not in leave:
                    os.lchown(path, NOBODY.pw_uid, NOBODY.pw_gid)
        os.chown(self.root, NOBODY.pw_uid, NOBODY.pw_gid)

    def close(self):
        shutil.rmtree(self.top, ignore_errors=True)


class RunTest(unittest.TestCase):
    def checkout(self, port, service=None):
        checkout = Checkout(port, service)
        self.addCleanup(checkout.close)
        return checkout

    def test_a_user_without_root_is_told_before_anything_is_set_up(self):
        if unprivileged_port_start() <= 600:
            self.skipTest("every user may bind the ports below 1024 on this machine")
        checkout = self.checkout(free_privileged_port())
        done = checkout.run({"DISPLAY": ":0"}, as_nobody=True)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("sudo make run", done.stderr)
        self.assertNotIn(" ran as ", done.stdout)
        self.assertNotIn("program:", done.stdout)

    def test_a_service_that_does_not_start_is_named_and_the_program_not_started(self):
        failing = "#!/bin/sh\necho 'tidewell-service: the database cannot be written' >&2\nexit 1\n"
        checkout = self.checkout(free_port(), service=failing)
        if os.geteuid() == 0:
            checkout.give_to_nobody()
        # A temporary folder of the run's own, to see that it leaves nothing behind.
        scratch = os.path.join(checkout.top, "tmp")
        os.mkdir(scratch)
        os.chmod(scratch, 0o1777)
        done = checkout.run({"DISPLAY": ":0", "TMPDIR": scratch}, as_nobody=True)
        self.assertNotEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("the service did not start", done.stderr)
        self.assertIn("the database cannot be written", done.stderr)
        self.assertNotIn("program:", done.stdout)
        self.assertEqual(os.listdir(scratch), [])

    @unittest.skipUnless(os.geteuid() == 0, "sudo's part needs root")
    def test_sudo_runs_the_program_as_the_user_and_the_service_as_its_own(self):
        checkout = self.checkout(free_privileged_port())
        # What an earlier `sudo make run` left: a database and a screenshot of root's.
        checkout.write("build/service-accounts.sqlite", "", 0o600)
        checkout.write("build/screenshot.png", "")
        checkout.give_to_nobody(leave=("build/service-accounts.sqlite", "build/screenshot.png"))

        done = checkout.run({"SUDO_USER": "nobody", "DISPLAY": ":1234"})
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        service_uid = pwd.getpwnam("tidewell-run").pw_uid
        with self.subTest("the program runs as the user, with their X authority"):
            self.assertIn(f"program: uid={NOBODY.pw_uid} home={NOBODY.pw_dir} "
                          f"xauthority={NOBODY.pw_dir}/.Xauthority display=:1234", done.stdout)
        with self.subTest("the service answers on the address root holds, as a user of its own"):
            self.assertIn(f"service: uid={service_uid}", done.stdout)
        with self.subTest("the build ran as the user and nothing of root's stays in the checkout"):
            self.assertIn(f"build ran as {NOBODY.pw_uid}", done.stdout)
            self.assertEqual(checkout.owned_by_root(), [])
        with self.subTest("the earlier database is the service's now"):
            db = os.stat(os.path.join(checkout.state, "db", "accounts.db"))
            self.assertEqual((db.st_uid, stat.S_IMODE(db.st_mode)), (service_uid, 0o600))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the checkout whose scripts/ are tested")
    parser.add_argument("--service", required=True, help="the built tidewell-service")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
