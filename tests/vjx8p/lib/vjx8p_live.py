"""A private JACK server (dummy driver), a live vjx8p on it and the real editor
and utility pointed at it. Every program runs under `timeout`; everything
started here is stopped again.

JACK keeps its servers' sockets and its table of 8 servers for the whole machine
in /dev/shm. Run as root, a test importing this module runs in mount and process
namespaces of its own with a private /dev/shm (tests/run_test.sh, under which
ctest runs every test; re-run under it when started by hand), so its server
shares that table with nobody and leaves nothing behind, and it sees and signals
only its own processes; otherwise each server gets a name no one else has.
Processes are signalled through their Popen, which sends nothing to one it has
reaped. TIMBRIX_E2E_NAMESPACE=off keeps the test in the machine's namespaces."""
import atexit
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time


def _enter_private_namespace():
    if os.getuid() != 0 or os.environ.get("TIMBRIX_E2E_NAMESPACE"):
        return
    sys.stdout.flush()
    sys.stderr.flush()
    run_test = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "run_test.sh")
    os.execvp("bash", ["bash", run_test, "", sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]])


_enter_private_namespace()

BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(os.path.dirname(__file__), "../../../build"))
VJX8P = os.path.join(BUILD, "vjx8p", "vjx8p")
FIXTURES = os.environ.get("TIMBRIX_FIXTURES", os.path.join(os.path.dirname(__file__), "../../fixtures"))
FACTORY_BANK = os.path.join(FIXTURES, "jx8p-factory-bank-1-32.syx")
MACHINE = 'mpu401 midi="jack:vjx8p:in|vjx8p:out"'


def _private_programs():
    """Copies of timbrix and syxdump side by side in a scratch directory of this
    test, as they are installed: whatever the programs write beside themselves (the
    utility's settings file on its first run) stays out of the build tree."""
    bin_dir = tempfile.mkdtemp(prefix="vjx8p-e2e-bin.")
    atexit.register(shutil.rmtree, bin_dir, True)
    for name in ("timbrix", "syxdump"):
        if os.path.exists(os.path.join(BUILD, name)):
            shutil.copy2(os.path.join(BUILD, name), bin_dir)
    return bin_dir


BIN = _private_programs()
TIMBRIX = os.path.join(BIN, "timbrix")
SYXDUMP = os.path.join(BIN, "syxdump")


def factory_bank():
    with open(FACTORY_BANK, "rb") as f:
        return f.read()


def factory_tone(number):
    """The 67-byte whole-tone message of factory tone 1..32."""
    return factory_bank()[78 * (number - 1):78 * (number - 1) + 67]


class JackServer:
    """jackd -d dummy of this test only; start() exports JACK_DEFAULT_SERVER so every
    client uses it. Clients are stopped before the server (a server stopped right
    after a client went away may die of SIGPIPE without giving its slot back)."""

    def __init__(self, tmp, sync=False):
        """sync: the server waits for a client that is late for its cycle instead of
        dropping that cycle's events (for tests that count every event of a stream
        and end their clients cleanly), as JACK_SYNC does in tests/e2e/jacklib.sh."""
        self.tmp = tmp
        self.sync = sync
        self.process = None

    def start(self, names=None):
        """Gives the name of the server started: a name of this test's own, or the
        first of `names` (tried again for a while, for a server of that name that
        has just ended)."""
        if not shutil.which("jackd"):
            raise unittest_skip("jackd not installed")
        os.environ["JACK_NO_START_SERVER"] = "1"
        os.environ.pop("JACK_PROMISCUOUS_SERVER", None)
        if not names:
            if os.environ.get("TIMBRIX_E2E_NAMESPACE") == "1":
                names = ["vjx8p-e2e"]
            else:
                names = ["vjx8p-e2e-%s-%d-%d" % (os.environ.get("USER", os.getuid()), os.getpid(),
                                                 random.randrange(1 << 30))]
        # A long period (21 ms) and client time limit: on a busy machine a client that
        # misses a short cycle has that cycle's MIDI events dropped.
        period = os.environ.get("JACK_PERIOD", "1024")
        for name in names:
            env = dict(os.environ, JACK_NO_AUDIO_RESERVATION="1")
            with open(os.path.join(self.tmp, "jackd.log"), "w") as log:
                p = subprocess.Popen(["timeout", "900", "jackd", "-n", name, "--no-realtime"] +
                                     (["--sync"] if self.sync else []) +
                                     ["-t", "5000", "-d", "dummy", "-r", "48000", "-p", period],
                                     stdout=log, stderr=subprocess.STDOUT,
                                     env=env)
            for _ in range(100):
                if p.poll() is not None:
                    break
                r = subprocess.run(["timeout", "-k", "1", "3", "jack_lsp"], env=dict(os.environ, JACK_DEFAULT_SERVER=name),
                                   capture_output=True)
                if r.returncode == 0:
                    self.process = p
                    os.environ["JACK_DEFAULT_SERVER"] = name
                    return name
                time.sleep(0.1)
            if p.poll() is None:
                p.terminate()
                p.wait(10)
            time.sleep(0.3)
        with open(os.path.join(self.tmp, "jackd.log")) as f:
            raise RuntimeError("no JACK server could be started: " + f.read()[-500:])

    def stop(self):
        if self.process and self.process.poll() is None:
            time.sleep(0.5)
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None


def unittest_skip(reason):
    import unittest
    return unittest.SkipTest(reason)


def main():
    """unittest.main for a file of these tests: a run that skipped a test (no jackd)
    ends with exit code 77, which ctest counts as a skip, not a pass."""
    import unittest
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if result.skipped else 0)


def ports(*args):
    """jack_lsp's lines; jack_lsp can block for good while another client is
    activating: each call gets three seconds and one more try."""
    for _ in range(2):
        r = subprocess.run(["timeout", "-k", "1", "3", "jack_lsp", *args], capture_output=True, text=True)
        if r.returncode not in (124, 137):
            break
    return r.stdout.split("\n")


def wait_for(predicate, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.03)
    raise AssertionError("timed out waiting for " + what)


class Vjx8p:
    """vjx8p with its commands on a pipe."""

    def __init__(self, tmp, args=()):
        self.tmp = tmp
        self.dumps = 0
        self.log_path = os.path.join(tmp, "vjx8p.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(["timeout", "600", VJX8P, "--no-audio-connect", *args], stdin=subprocess.PIPE,
                                        stdout=self.log, stderr=subprocess.STDOUT, text=True)
        wait_for(lambda: "vjx8p:out" in ports() or self.process.poll() is not None, 30, "vjx8p's ports")
        if self.process.poll() is not None:
            raise AssertionError("vjx8p ended at start: " + self.log_text())

    def log_text(self):
        with open(self.log_path) as f:
            return f.read()

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def state(self):
        self.dumps += 1
        path = os.path.join(self.tmp, "state-%d.json" % self.dumps)
        self.command("dump " + path)
        wait_for(lambda: os.path.exists(path), 15, "the state dump")
        with open(path) as f:
            return json.load(f)

    def wait_state(self, predicate, seconds, what):
        return wait_for(lambda: (lambda s: s if predicate(s) else None)(self.state()), seconds, what)

    def stop(self):
        if self.process.poll() is None:
            self.command("quit")
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                self.process.wait(10)
        self.process.stdin.close()
        self.log.close()
        return self.process.returncode


def run_editor(work, script, syx_dir, wait=True, seconds=300, program=TIMBRIX):
    """The real timbrix, headless on the real clock (its MIDI goes out at the line
    rate), its MIDI on vjx8p's ports."""
    path = os.path.join(work, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, JXP_VIDEO="headless", JXP_SCRIPT=path, JXP_TRACE="1", JXP_MACHINE=MACHINE,
               JXP_SCRIPT_IDLE_EXIT="5000", JXP_CONSOLE_TEXT="console.txt")
    env.pop("JXP_CLOCK", None)
    with open(os.path.join(work, "timbrix.log"), "w") as log:
        p = subprocess.Popen(["timeout", str(seconds), program, "-P" + syx_dir.rstrip("/") + "/"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    if wait:
        p.wait()
    return p


def saved_tone(path):
    """Tone values and patch settings of an 89-byte tone file, as hex."""
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == 89, len(data)
    return data[7:66].hex(), bytes(data[75:89:2]).hex()


def temp_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix)
