# The real timbrix, headless on the virtual clock: the Save Tone dialog from the
# main menu and from the data-loss warnings, and RANDOM and CLEAR on the Edit Tone
# screen. Each run plays a script, saves into its own sysex directory (-P) and
# sends MIDI into a file; what it wrote, what it sent, the main menu's trace and
# snapshots say what happened. TIMBRIX_SNAPSHOTS_TO=<dir> keeps the snapshots that
# the documentation shows.
import os
import shutil
import sys
import tempfile

import mido

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, read_png, run_timbrix  # noqa: E402

KEEP_SNAPSHOTS = os.environ.get("TIMBRIX_SNAPSHOTS_TO", "")
QUIT_PROMPT = "trace: C(ancel), S(ave), Q(uit)"
RANDOM_PROMPT = "trace: R A N D O M I Z E R"
CLEAR_PROMPT = "trace: C L E A R  T O N E"
WHOLE_TONE_HEADER = bytes([0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01])
CLEARED_TONE = WHOLE_TONE_HEADER + bytes([32] * 10 + [0, 0, 0, 64, 0, 0, 0, 0, 0, 64, 64] + [0] * 38) + b"\xf7"
PATCH_OF_NEW_TONE = bytes([0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01,
                           0, 96, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 64, 0xF7])


class Run:
    def __init__(self, script, files=None, as_nobody=False, read_only_dir=False):
        self.work = tempfile.mkdtemp(prefix="timbrix-save-")
        self.syx = os.path.join(self.work, "syx")
        os.mkdir(self.syx)
        for name, data in (files or {}).items():
            with open(os.path.join(self.syx, name), "wb") as f:
                f.write(data)
        command_prefix = ()
        if read_only_dir:
            os.chmod(self.syx, 0o555)
        if as_nobody:
            os.chmod(self.work, 0o777)
            command_prefix = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
        r = run_timbrix(self.work, script.replace("@", self.work + "/") + "\n", ["-Psyx"], trace=True,
                        command_prefix=command_prefix)
        os.chmod(self.syx, 0o755)
        self.code = r.code
        self.trace = r.stderr
        self.midi = r.midi

    def files(self):
        return sorted(os.listdir(self.syx))

    def read(self, name):
        with open(os.path.join(self.syx, name), "rb") as f:
            return f.read()

    def whole_tones(self):
        tones, i = [], self.midi.find(WHOLE_TONE_HEADER)
        while i >= 0:
            tones.append(self.midi[i:i + 67])
            i = self.midi.find(WHOLE_TONE_HEADER, i + 67)
        return tones

    def keep(self, snap, name):
        if KEEP_SNAPSHOTS:
            shutil.copy(os.path.join(self.work, snap), os.path.join(KEEP_SNAPSHOTS, name))

    def done(self):
        shutil.rmtree(self.work, ignore_errors=True)


def png_pixels(path):
    """The RGB of every pixel of an indexed PNG, row by row."""
    rows, palette = read_png(path)
    return [[palette[i] for i in row] for row in rows]


LIGHT_RED = (0xFF, 0x55, 0x55)


def count_colour(rows, colour, x1, y1, x2, y2):
    return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if rows[y][x] == colour)


MENU = "wait 1000\n"
SAVE_TONE = MENU + "key s\nwait 600\n"
LEAVE = "\nwait 600\nkey Esc\nwait 600\nkey q\n"   # Esc is nothing to the main menu
RANDOM_TONE = MENU + "key e\nwait 600\nkey r\nwait 600\nkey Enter\nwait 600\n"   # leaves the tone modified

# ---- composing the name, seen in the name of the file written ----
composing = [
    ("typing a, b, c enters ABC", "keys abc\nkey Enter", ["ABC.syx"]),
    ("= is entered", "keys a=\nkey Enter", ["A=.syx"]),
    ("the ninth character is dropped", "keys abcdefghi\nkey Enter", ["ABCDEFGH.syx"]),
    ("a click at y 295 under _ enters _", "click 372 295\nkey Enter", ["_.syx"]),
    ("clicks between keys do nothing", "click 105 93\nclick 50 107\nclick 425 280\nkey b\nkey Enter", ["B.syx"]),
    ("both buttons do nothing", "click 160 93 both\nkey c\nkey Enter", ["C.syx"]),
    ("the right button over CANCEL/SAVE does nothing",
     "keys ab\nsync\nclick 160 450 right\nclick 480 450 right\nkey Enter", ["AB.syx"]),
    ("the right button above the row erases", "keys ab\nsync\nclick 300 200 right\nkey Enter", ["A.syx"]),
    ("Backspace on an empty name leaves SAVE disarmed", "key Backspace\nkey Enter\nclick 480 450", []),
    ("an empty proposal empties the name and disarms SAVE",
     "keys ab\nsync\nclick 531 280\nkey Enter\nclick 480 450", []),
]
for name, body, expected in composing:
    r = Run(SAVE_TONE + body + LEAVE)
    check(name, r.code == 0 and r.files() == expected, (r.code, r.files(), r.trace[-200:]))
    r.done()

# ---- PAD1.syx byte for byte: a random tone sent whole, then saved ----
r = Run(RANDOM_TONE + "key s\nwait 600\nsnap @save-empty.png\nkeys pad1\nwait 100\nsnap @save-name.png\n"
        "key Enter\nwait 800\nkey q\n")
tones = r.whole_tones()
check("saving PAD1 writes PAD1.syx and nothing else", r.files() == ["PAD1.syx"], r.files())
if r.files() == ["PAD1.syx"] and tones:
    data = r.read("PAD1.syx")
    check("PAD1.syx is the tone sent, then the new-tone patch settings", data == tones[-1] + PATCH_OF_NEW_TONE, data.hex())
    msgs = mido.read_syx_file(os.path.join(r.syx, "PAD1.syx"))
    check("mido reads two sysex messages", [m.type for m in msgs] == ["sysex", "sysex"], msgs)
    if len(msgs) == 2:
        check("mido: the whole tone holds the 59 values", list(msgs[0].data) == list(tones[-1][1:-1]), msgs[0])
        check("mido: the patch message holds 96, 0, 0, 0, 0, 0, 64",
              list(msgs[1].data[7::2]) == [96, 0, 0, 0, 0, 0, 64], msgs[1])
check("after the save QUIT ends without a warning", r.code == 0 and QUIT_PROMPT not in r.trace, r.trace)
r.keep("save-empty.png", "save-empty.png")
r.keep("save-name.png", "save-name.png")
r.done()

# ---- an existing file is replaced only after O ----
OLD = bytes(range(89))
for answer, replaced in (("x", False), ("Esc", False), ("Enter", False), ("o", True), ("O", True)):
    r = Run(SAVE_TONE + "keys pad1\nkey Enter\nwait 400\nsnap @overwrite.png\nkey " + answer + LEAVE,
            files={"PAD1.syx": OLD})
    data = r.read("PAD1.syx")
    check(f"answer {answer} to FILE EXISTS {'replaces' if replaced else 'keeps'} the file",
          r.code == 0 and (data != OLD and len(data) == 89 if replaced else data == OLD), data.hex())
    rows = png_pixels(os.path.join(r.work, "overwrite.png"))
    check(f"the overwrite question is shown in red ({answer})", count_colour(rows, LIGHT_RED, 6, 302, 632, 398) > 300)
    if answer == "O":
        r.keep("overwrite.png", "save-overwrite.png")
    r.done()

# ---- a failed save keeps the old file, says so, and leaves the tone unsaved ----
as_root = os.geteuid() == 0
if as_root and not shutil.which("setpriv"):
    print("skip the failed save: running as root without setpriv")
else:
    r = Run(RANDOM_TONE + "key s\nwait 600\nkeys pad1\nkey Enter\nwait 400\nkey O\nwait 800\nsnap @failed.png\n"
            "key Esc\nwait 600\nkey q\nwait 600\nkey q\n", files={"PAD1.syx": OLD}, as_nobody=as_root, read_only_dir=True)
    check("a failed save keeps the old file byte for byte", r.read("PAD1.syx") == OLD and r.files() == ["PAD1.syx"],
          r.files())
    rows = png_pixels(os.path.join(r.work, "failed.png"))
    check("a failed save says so in the name panel", count_colour(rows, LIGHT_RED, 6, 302, 632, 398) > 300)
    check("a failed save leaves the tone modified: QUIT warns", r.code == 0 and r.trace.count(QUIT_PROMPT) == 1, r.trace)
    r.keep("failed.png", "save-failed.png")
    r.done()

# ---- the warnings' S answer: what goes on after a save and after a cancel ----
WAIT_KEY = "wait 600\n"
flows = [
    ("QUIT, S, cancel: the program stays and QUIT warns again",
     "key q\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and r.trace.count(QUIT_PROMPT) == 2 and r.files() == []),
    ("QUIT, S, save: the program ends right after the save",
     "key q\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "keys x\nkey Enter\n",
     lambda r: r.code == 0 and r.files() == ["X.syx"]),
    ("NEW, S, cancel: no new tone, QUIT still warns",
     "key n\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and r.trace.count("trace: edit tone") == 1 and r.trace.count(QUIT_PROMPT) == 1),
    ("NEW, S, save: the new tone follows",
     "key n\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "keys x\nkey Enter\n" + WAIT_KEY + "key Enter\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and r.trace.count("trace: edit tone") == 2 and r.files() == ["X.syx"]
     and QUIT_PROMPT not in r.trace),
    ("LOAD, S, cancel: nothing is loaded, QUIT still warns",
     "key l\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and "load tone browser" not in r.trace and r.trace.count(QUIT_PROMPT) == 1),
    ("EDIT TONE again, then LOAD, S, cancel: nothing is loaded, QUIT still warns",
     "key e\n" + WAIT_KEY + "key Enter\n" + WAIT_KEY +
     "key l\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and "load tone browser" not in r.trace and r.trace.count(QUIT_PROMPT) == 1),
    ("LOAD, S, save: the load goes on",
     "key l\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "keys x\nkey Enter\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and "load tone browser" in r.trace and r.files() == ["X.syx"]),
    ("GET, S, cancel: nothing is fetched",
     "key g\n" + WAIT_KEY + "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and "trace: get tone\n" not in r.trace and r.trace.count(QUIT_PROMPT) == 1),
    ("SAVE TONE, cancel: the tone stays unsaved, QUIT warns",
     "key s\n" + WAIT_KEY + "key Esc\n" + WAIT_KEY + "key q\n" + WAIT_KEY + "key q\n",
     lambda r: r.code == 0 and r.trace.count(QUIT_PROMPT) == 1),
]
for name, body, ok in flows:
    r = Run(RANDOM_TONE + body)
    check(name, ok(r), (r.code, r.files(), r.trace[-400:]))
    r.done()

# ---- RANDOM and CLEAR ----
EDIT = MENU + "key e\nwait 600\n"
BACK = "wait 600\nkey Enter\nwait 600\nkey q\nwait 600\nkey q\n"


def random_shape(t):
    v = t[7:66]
    free = [v[i] for i in range(10, 59) if i not in (13, 19, 20)]
    return (v[:10] == b" " * 10 and v[13] == v[19] == v[20] == 64 and v[34] >= 64 and v[41] >= 64
            and max(free) <= 125)


r = Run(EDIT + "key r\n" + BACK)
t = r.whole_tones()
check("RANDOM with nothing unsaved: no prompt, one random tone sent",
      r.code == 0 and RANDOM_PROMPT not in r.trace and len(t) == 1 and random_shape(t[0]), (t, r.trace))
r.done()
r = Run(EDIT + "key c\n" + BACK)
check("CLEAR with nothing unsaved: no prompt, the cleared tone sent",
      r.code == 0 and CLEAR_PROMPT not in r.trace and r.whole_tones() == [CLEARED_TONE], r.whole_tones())
r.done()

r = Run(EDIT + "key r\nwait 600\nkey r\nwait 600\nsnap @replace-random.png\nkey n\n" + BACK)
t = r.whole_tones()
check("RANDOM twice asks the second time; N gives another random tone",
      r.trace.count(RANDOM_PROMPT) == 1 and len(t) == 2 and t[0] != t[1] and random_shape(t[1]), r.trace)
r.keep("replace-random.png", "replace-random.png")
r.done()

r = Run(EDIT + "key r\nwait 600\nkey c\nwait 600\nsnap @replace-clear.png\nkey n\nwait 600\nkey r\n" + BACK)
t = r.whole_tones()
check("CLEAR then RANDOM: CLEAR asks, RANDOM does not",
      r.trace.count(CLEAR_PROMPT) == 1 and RANDOM_PROMPT not in r.trace and len(t) == 3 and t[1] == CLEARED_TONE
      and random_shape(t[2]), (len(t), r.trace))
r.keep("replace-clear.png", "replace-clear.png")
r.done()

# After a random tone (unsaved) the prompt of RANDOM (r) or CLEAR (c): only N goes
# on, so neither action's own letter does.
for action, answer in (("r", "Esc"), ("r", "x"), ("r", "c"), ("r", "r"), ("c", "c")):
    r = Run(EDIT + "key r\nwait 600\nkey " + action + "\nwait 600\nkey " + answer + "\n" + BACK)
    check(f"{answer} at the prompt of {action} cancels", r.code == 0 and len(r.whole_tones()) == 1)
    r.done()

r = Run(EDIT + "key r\nkey r\nkey n\nwait 1000\nkey c\n" + BACK)
check("keys typed before the prompt are discarded", r.code == 0 and len(r.whole_tones()) == 1, len(r.whole_tones()))
r.done()

r = Run(EDIT + "key r\nwait 600\nkey r\nwait 600\nkey s\nwait 600\nkey Esc\n" + BACK)
check("S, then a cancelled save: the tone stays", r.code == 0 and len(r.whole_tones()) == 1 and r.files() == [])
r.done()

r = Run(EDIT + "key r\nwait 600\nkey r\nwait 600\nkey s\nwait 600\nkeys keep\nkey Enter\n" + BACK)
t = r.whole_tones()
saved = r.read("KEEP.syx") if "KEEP.syx" in r.files() else b""
check("S and a save: the old random tone is saved, then replaced",
      r.code == 0 and len(t) == 2 and saved[:67] == t[0] and t[1] != t[0], (len(t), r.files()))
r.done()

finish()
