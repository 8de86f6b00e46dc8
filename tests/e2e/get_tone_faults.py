# GET TONE in the real timbrix, headless, with the real syxdump as its child and
# the MPU-401's cable going to files (the child gets the same files): the
# utility's first run writes its settings with the editor's card and goes on to
# receive the tone; when the utility fails, its console stays until a key (a FIFO
# in the hand-over file's place, a full disk); a missing tone folder is created and
# the tone comes in; a child that hangs is ended after a key.
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import TIMBRIX, check, finish, run_timbrix  # noqa: E402

QUIT_PROMPT = "trace: C(ancel), S(ave), Q(uit)"
bank = open(os.path.join(os.environ.get("TIMBRIX_FIXTURES", "tests/fixtures"), "jx8p-factory-bank-1-32.syx"),
            "rb").read()
piano = bank[:67]


class Session:
    """A work directory with syxdump in bin/ and an empty tone input file."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="timbrix-getfaults-")
        self.bin = os.path.join(self.work, "bin")
        os.mkdir(self.bin)
        shutil.copy(os.path.join(os.path.dirname(TIMBRIX), "syxdump"), self.bin)
        self.input = os.path.join(self.work, "in.bin")
        self.console = os.path.join(self.work, "console.txt")
        open(self.input, "wb").close()

    def settings(self):
        subprocess.run([os.path.join(self.bin, "syxdump")], env=dict(os.environ, JXP_MACHINE="none"),
                       capture_output=True, timeout=30)

    def console_text(self):
        try:
            return open(self.console).read()
        except OSError:
            return ""

    def run(self, script, utility=None, send=None, args=()):
        """Runs timbrix on script; send: bytes appended to the input once the utility listens."""
        def feed():
            end = time.time() + 20
            while time.time() < end and "press any key" not in self.console_text():
                time.sleep(0.05)
            with open(self.input, "ab") as f:
                f.write(send)
        feeder = threading.Thread(target=feed) if send else None
        if feeder:
            feeder.start()
        midi = os.path.join(self.work, "midi.out")
        started = time.time()
        r = run_timbrix(self.work, script, ["-U" + (utility or "bin/syxdump"), "-Psyx", *args],
                        trace=True, env_extra={"JXP_MACHINE": "mpu401 midi=file:%s,%s" % (midi, self.input),
                                               "JXP_CONSOLE_TEXT": self.console})
        r.seconds = time.time() - started
        if feeder:
            feeder.join()
        return r

    def done(self):
        shutil.rmtree(self.work, ignore_errors=True)


# Two keys after GET TONE: the first would end a wait, the second is for the main
# menu only if the console waited for the first.
GET_THEN_KEYS = "wait 1000\nkey g\nwait 3000\nkey x\nwait 1500\nkey q\nwait 600\nkey q\n"

# ---- the utility's first run: the editor's card, and the tone comes in ----
s = Session()
r = s.run("wait 1000\nkey g\nwait 4000\nkey s\nwait 600\nkeys got\nkey Enter\nwait 800\nkey q\n", send=piano)
ini = os.path.join(s.bin, "syxdump.ini")
settings = open(ini).read() if os.path.exists(ini) else ""
check("first run: the settings file holds the editor's card, polled",
      "Interface=MPU\t" in settings and "Port=0x330\t" in settings and "Irq=-1\t" in settings, settings)
got = os.path.join(s.work, "syx", "GOT.syx")
data = open(got, "rb").read() if os.path.exists(got) else b""
console = s.console_text()
check("first run: the console names the settings file and the tone arrives",
      ini + " created with the editor's settings." in console.replace("\n", "") and data[7:66] == piano[7:66]
      and r.code == 0, (r.code, console, r.stderr[-300:]))
s.done()

# ---- no tone folder: it is made, and the tone comes in ----
s = Session()
s.settings()
r = s.run("wait 1000\nkey g\nwait 4000\nkey s\nwait 600\nkeys got\nkey Enter\nwait 800\nkey q\n", send=piano)
got = os.path.join(s.work, "syx", "GOT.syx")
data = open(got, "rb").read() if os.path.exists(got) else b""
check("a missing tone folder is made for GET TONE and the tone arrives", data[7:66] == piano[7:66],
      (r.code, s.console_text(), os.listdir(s.work)))
s.done()

# ---- a FIFO where the hand-over file goes ----
s = Session()
s.settings()
os.mkdir(os.path.join(s.work, "syx"))
os.mkfifo(os.path.join(s.work, "syx", "getsysex.syx"))
r = s.run(GET_THEN_KEYS)
console = s.console_text()
check("a FIFO as hand-over file: refused at once, the console says so and stays",
      "Couldn't open file syx\\GETSYSEX.SYX!" in console and "Please press a key" in console and r.code == 0,
      (r.code, console))
s.done()

# ---- a full disk: the failure is shown, no tone comes back ----
if os.geteuid() == 0:
    s = Session()
    s.settings()
    syx = os.path.join(s.work, "syx")
    os.mkdir(syx)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", syx]).returncode == 0:
        try:
            r = s.run(GET_THEN_KEYS, send=bank * 6)
        finally:
            subprocess.run(["umount", syx])
        console = s.console_text()
        check("a full disk: the console shows why the dump was not saved and stays",
              "No space left on device" in console and "Please press a key" in console, console)
        check("a full disk: no tone taken, QUIT does not warn", r.code == 0 and QUIT_PROMPT not in r.stderr,
              r.stderr[-300:])
    s.done()

# ---- a child that hangs ends after a key ----
s = Session()
hang = os.path.join(s.bin, "hang")
with open(hang, "w") as f:
    f.write("#!/bin/sh\nexec sleep 120\n")
os.chmod(hang, 0o755)
r = s.run("wait 1000\nkey g\nwait 1000\nkey x\nwait 7000\nkey y\nwait 600\nkey q\n", utility="bin/hang")
check("a hanging child is ended after a key", r.code == 0 and r.seconds < 60, (r.code, r.seconds, r.stderr[-300:]))
s.done()

finish()
