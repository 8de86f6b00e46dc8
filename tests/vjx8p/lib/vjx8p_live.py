"""A private JACK server (dummy driver), a live vjx8p on it and the real editor
and utility pointed at it. Every program runs under `timeout`; everything
started here is stopped again."""
import json
import os
import shutil
import subprocess
import tempfile
import time

BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(os.path.dirname(__file__), "../../../build"))
VJX8P = os.path.join(BUILD, "vjx8p", "vjx8p")
TIMBRIX = os.path.join(BUILD, "timbrix")
SYXDUMP = os.path.join(BUILD, "syxdump")
FIXTURES = os.environ.get("TIMBRIX_FIXTURES", os.path.join(os.path.dirname(__file__), "../../fixtures"))
FACTORY_BANK = os.path.join(FIXTURES, "jx8p-factory-bank-1-32.syx")
MACHINE = 'mpu401 midi="jack:vjx8p:in|vjx8p:out"'


def factory_bank():
    with open(FACTORY_BANK, "rb") as f:
        return f.read()


def factory_tone(number):
    """The 67-byte whole-tone message of factory tone 1..32."""
    return factory_bank()[78 * (number - 1):78 * (number - 1) + 67]


class JackServer:
    """jackd -d dummy under a name from a small pool of our own (JACK keeps a fixed
    number of server slots; a name is taken back only by a server of that name)."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.process = None

    def start(self, names=None):
        """Gives the name of the server started: the first of the pool that is free, or
        the first of `names` (tried again for a while, for a server of that name that
        has just ended)."""
        if not shutil.which("jackd"):
            raise unittest_skip("jackd not installed")
        os.environ["JACK_NO_START_SERVER"] = "1"
        for name in names or ["vjx8p-e2e-%d" % slot for slot in range(1, 7)]:
            env = dict(os.environ, JACK_NO_AUDIO_RESERVATION="1")
            with open(os.path.join(self.tmp, "jackd.log"), "w") as log:
                p = subprocess.Popen(["timeout", "900", "jackd", "-n", name, "--no-realtime", "-d", "dummy", "-r",
                                      "48000", "-p", "256"], stdout=log, stderr=subprocess.STDOUT, env=env)
            for _ in range(100):
                if p.poll() is not None:
                    break
                r = subprocess.run(["timeout", "5", "jack_lsp"], env=dict(os.environ, JACK_DEFAULT_SERVER=name),
                                   capture_output=True)
                if r.returncode == 0:
                    time.sleep(0.3)
                    if p.poll() is None:
                        self.process = p
                        os.environ["JACK_DEFAULT_SERVER"] = name
                        return name
                time.sleep(0.1)
            if p.poll() is None:
                p.terminate()
                p.wait(10)
            time.sleep(0.3)
        raise RuntimeError("no JACK server could be started")

    def stop(self):
        if self.process and self.process.poll() is None:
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


def ports():
    r = subprocess.run(["timeout", "5", "jack_lsp"], capture_output=True, text=True)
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
        wait_for(lambda: "vjx8p:out" in ports() or self.process.poll() is not None, 10, "vjx8p's ports")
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
        wait_for(lambda: os.path.exists(path), 5, "the state dump")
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
