# The Load Tone browser in the real timbrix, headless on the virtual clock: L from
# the main menu, -P<dir> for the sysex directory, the MIDI bytes written to a file
# by the emulated MPU-401, the browser's trace lines (JXP_TRACE) and snapshots of
# the screen. Each run ends with Q in the main menu, which quits without a warning
# only because the main menu cleared toneModified when the browser returned.
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import failures, read_png, run_timbrix, with_snapshots_in  # noqa: E402

scratch = []


def whole_tone(label, seed):
    name = label.encode().ljust(10)[:10]
    return bytes([0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01]) + name + \
        bytes((seed + i) & 0x7F for i in range(10, 59)) + bytes([0xF7])


def numbered(count):
    return {"T%04d.syx" % i: whole_tone("T%04d" % i, i) for i in range(1, count + 1)}


def slot_ink(rows, s):
    """'white', 'grey' or None: the name class drawn inside slot s's panel."""
    x1, y1 = 4 + 106 * (s % 6) + 3, 80 + 31 * (s // 6) + 3
    white = grey = 0
    for y in range(y1, y1 + 21):
        for x in range(x1, x1 + 95):
            white += rows[y][x] == 15
            grey += rows[y][x] == 8
    return "white" if white > 20 else "grey" if grey > 20 else None


def slot_at(s):
    return "%d %d" % (53 + 106 * (s % 6), 92 + 31 * (s // 6))


class Run:
    def __init__(self, name, files, script, dates=None, opening="key L\nsync\nwait 800\n"):
        self.name = name
        self.tmp = tempfile.mkdtemp(prefix="load-tone-e2e.")
        syx = os.path.join(self.tmp, "syx")
        os.mkdir(syx)
        for fname, content in files.items():
            with open(os.path.join(syx, fname), "wb") as f:
                f.write(content)
        for fname, when in (dates or {}).items():
            t = time.mktime(when + (12, 0, 0, 0, 0, -1))
            os.utime(os.path.join(syx, fname), (t, t))
        script, self.snaps = with_snapshots_in(self.tmp, opening + script + "\nwait 500\nkey Q\n")
        r = run_timbrix(self.tmp, script, ["-P" + syx + "/"], trace=True, idle_exit=None,
                        machine="mpu401 base=330 irq=2")
        self.rc = r.code
        self.stderr = r.stderr
        self.trace = [l[len("trace: load tone "):] for l in self.stderr.splitlines()
                      if l.startswith("trace: load tone ") and l != "trace: load tone browser"]
        midi = r.midi
        self.sysex = []
        i = 0
        while i < len(midi):
            if midi[i] == 0xF0:
                j = midi.index(0xF7, i)
                self.sysex.append(midi[i:j + 1])
                i = j + 1
            else:
                i += 1
        check(self, self.rc == 0, "timbrix ended with %d" % self.rc)
        scratch.append(self.tmp)

    def loaded(self):
        """The names of the whole tones sent, in order."""
        return [m[7:17].decode().strip() for m in self.sysex if m[2] == 0x35]

    def pages(self):
        return [t for t in self.trace if t.startswith("page")]

    def png(self, name):
        if not isinstance(self.snaps[name], list):
            self.snaps[name] = read_png(self.snaps[name])[0]
        return self.snaps[name]


def check(run, ok, message):
    if not ok:
        failures.append("%s: %s" % (run.name, message))
        print("FAIL %s: %s\n  trace: %s\n  loaded: %s\n%s" % (run.name, message, run.trace, run.loaded(),
                                                           run.stderr[-2000:]))


def expect(run, got, want, what):
    check(run, got == want, "%s: got %r, want %r" % (what, got, want))


# An empty directory: an empty grid, and a click only resets the tone.
r = Run("empty", {}, "snap grid\nclick " + slot_at(0) + "\nwait 300\nkey Esc")
expect(r, [slot_ink(r.png("grid"), s) for s in range(66)], [None] * 66, "slot inks")
expect(r, r.trace, ["listing 0", "slot 0", "cancel"], "trace")
expect(r, r.sysex, [], "sysex sent")

# 64 files: NEXT PAGE only pauses; 65 files: NEXT PAGE shows an empty second page.
r = Run("64 files", numbered(64), "key N\nwait 500\nkey L Esc")
expect(r, r.pages(), ["page stays 0"], "pages")
expect(r, r.loaded(), ["T0001"], "loaded")
r = Run("65 files", numbered(65), "snap first\nkey N\nwait 500\nsnap second\nkey L N Esc")
expect(r, r.pages(), ["page 1", "page stays 1"], "pages")
expect(r, [slot_ink(r.png("first"), s) for s in (0, 64, 65)], ["grey", "grey", None], "page 0 inks")
expect(r, [slot_ink(r.png("second"), s) for s in range(66)], [None] * 66, "page 1 inks")
expect(r, r.loaded(), [], "loaded")

# 300 files: four page turns; the fifth page shows entries 265 to 300.
r = Run("300 files", numbered(300), "key N N N N N\nwait 1500\nsnap fifth\nkey L\nwait 300\nclick " + slot_at(35) +
        "\nwait 300\nclick " + slot_at(36) + "\nwait 300\nkey Esc")
expect(r, r.pages(), ["page 1", "page 2", "page 3", "page 4", "page stays 4"], "pages")
inks = [slot_ink(r.png("fifth"), s) for s in range(66)]
expect(r, inks, ["grey"] * 36 + [None] * 30, "fifth page inks")
expect(r, r.loaded(), ["T0265", "T0300"], "loaded")

# More than 499 files list 499: the eighth page ends with the 499th.
r = Run("505 files", numbered(505), "key N N N N N N N N\nwait 3000\nclick " + slot_at(36) + "\nwait 300\nclick " +
        slot_at(37) + "\nwait 300\nkey Esc")
expect(r, r.trace[0], "listing 499", "listing")
expect(r, r.pages()[-2:], ["page 7", "page stays 7"], "last pages")
expect(r, r.loaded(), ["T0499"], "loaded")

# Sort by name (the default and F) and by date; the file of 2011 has a ten-digit
# packed date whose cut text begins with "1".
files = {"alpha.syx": whole_tone("ALPHA", 1), "beta.syx": whole_tone("BETA", 2), "gamma.syx": whole_tone("GAMMA", 3)}
dates = {"alpha.syx": (1995, 6, 1), "beta.syx": (2011, 6, 1), "gamma.syx": (2005, 6, 1)}
r = Run("sorting", files, "key L D L Right L F L Esc", dates)
expect(r, r.loaded(), ["ALPHA", "BETA", "ALPHA", "ALPHA"], "loaded")
expect(r, [t for t in r.trace if t.startswith("listing")], ["listing 3"] * 3, "listings")

# Tab from slot 65 reaches CANCEL.
r = Run("tab", numbered(66), "key " + "Tab " * 65 + "L Tab")
expect(r, r.loaded(), ["T0066"], "loaded")
expect(r, r.trace[-1], "cancel", "last event")

# A background click, then Left: the next key acts as OK.
r = Run("background", numbered(3), "click 320 420\nwait 300\nkey Left\nwait 300\nkey x")
expect(r, r.trace, ["listing 3", "ok"], "trace")
expect(r, r.loaded(), [], "loaded")

# Holding a button while pressing N turns the page: N and the press on slot 0 both
# arrive while the main menu shows LOAD TONE pressed (250 ms), so the browser's
# first pass finds both; the key goes first and nothing is loaded from page 0.
script = "key L\nsync\nwait 100\nmove %s\npress left\nkey N\nwait 400\nrelease\nwait 300\nkey L Esc" % slot_at(0)
r = Run("held button", numbered(70), script, opening="")
expect(r, r.pages(), ["page 1"], "pages")
expect(r, r.loaded(), ["T0067"], "loaded")

if failures:
    print("%d failure(s); scratch directories kept: %s" % (len(failures), " ".join(scratch)))
    sys.exit(1)
for d in scratch:
    shutil.rmtree(d)
print("ok: load tone browser")
