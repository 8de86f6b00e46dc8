# Undo, redo and compare on the Edit Tone screen and in its dialogs, driven through
# the real timbrix, headless on the virtual clock, its MIDI going to a file.
#
# Each sequence below is a list of steps. For every step the program runs the
# sequence up to that step, takes a snapshot, leaves the screen and quits. The step
# is then checked three ways:
#  - the screen equals a snapshot of the same state reached directly, by ordinary
#    edits only (and, for a compared tone, the tone as last saved with X pressed);
#  - the MIDI bytes the step added (the run's bytes minus the bytes of the run one
#    step shorter) are the messages the table expects, and after an undo, redo or
#    compare a model of the synthesizer that replays every byte holds the tone of
#    the direct run;
#  - QUIT warns exactly when the table says the tone holds unsaved changes.
# Both runs start with X pressed twice, so the model knows every slot from the
# start, and every direct run ends that way, so its model holds its whole tone.
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import STARTUP_NOTES_OFF, check, finish, messages, read_png, run_timbrix, scratch_dir  # noqa: E402

OPEN = "wait 1000\nkey e\nwait 600\nkey x\nwait 200\nkey x\nwait 300\n"
LEAVE = "wait 300\nsnap shot.png\nkey Enter\nwait 600\nkey q\nwait 400\nsnap warned.png\nkey q\n"
COMPLETE_TONE_BYTES = 67 + 7 * 10   # whole tone, then the seven patch settings

# User actions.
DRAG = "move 420 120\npress left\nwait 50\nmotion 0 -40\nwait 50\nrelease\nwait 300\n"   # CUTOFF 0 -> 20
KEY_STEP = "key d\nwait 200\nkey Up\nwait 300\n"                                       # DCO-1 RANGE 0 -> 32
CLICK = "click 60 120\nwait 300\n"                                                    # DCO-1 TUNE one semitone up
FINE_HOLD = "move 210 120\npress left\nwait 500\nrelease\nwait 300\n"                 # FINE TUNE runs up
FINE_KEY = "key Up\nwait 300\n"                                                       # on FINE TUNE: one more
PATCH_OPEN = "click 609 410\nwait 600\n"
PATCH_CLOSE = "key Enter\nwait 600\n"
PATCH_UP = PATCH_OPEN + "key Up\nwait 200\n" + PATCH_CLOSE                            # PORTAMENTO TIME 0 -> 1
PATCH_UP_TWICE = PATCH_OPEN + "key Up\nwait 200\nkey Up\nwait 200\n" + PATCH_CLOSE    # 0 -> 2
NAME_PAD = "key N\nwait 300\nkeys PAD\nsync\nwait 100\nkey Enter\nwait 600\n"
RANDOM_ASKED = "key r\nwait 800\nkey n\nwait 800\n"    # the tone is modified: the prompt asks
CLEAR_ASKED = "key c\nwait 800\nkey n\nwait 800\n"
SAVE_T1 = "key Enter\nwait 800\nkey s\nwait 800\nkeys T1\nkey Enter\nwait 1000\nkey e\nwait 800\n"
UNDO, REDO, CTRL_Z, CTRL_Y = "key u\nwait 300\n", "key y\nwait 300\n", "code 26\nwait 300\n", "code 25\nwait 300\n"
COMPARE = "key x\nwait 300\n"

FOCUS_CYCLE = [0] + list(range(11, 23)) + list(range(26, 42)) + [58, 42] + list(range(44, 57)) + [43]


def focus(control):
    """Makes control current without changing any value: Esc, then Tab along the ring."""
    steps = (FOCUS_CYCLE.index(control) - 1) % len(FOCUS_CYCLE)
    return "key Esc\nwait 200\n" + "key Tab\nwait 50\n" * steps + "wait 300\n"


# One step: (what the user does, how the same tone is reached directly, the current
# control afterwards, whether QUIT then warns, the messages the step must send or
# None for ordinary edits, the control an undo or redo reports making current or
# None). A direct route of ("compare", route) means: that route, then X, the
# screen showing the compared tone.
def tone(p, v=None):
    return ("tone", p, v)


def patch(p, v=None):
    return ("patch", p, v)


SEQUENCES = {
    "drag and key steps, Ctrl keys": [
        (DRAG, [DRAG], 34, True, None, None),
        (UNDO, [], 34, False, [tone(34, 0)], 34),
        (REDO, [DRAG], 34, True, [tone(34, 20)], 34),
        (KEY_STEP, [DRAG, KEY_STEP], 11, True, None, None),
        (UNDO, [DRAG], 11, True, [tone(11, 0)], 11),
        (CTRL_Z, [], 34, False, [tone(34, 0)], 34),
        (CTRL_Y, [DRAG], 34, True, [tone(34, 20)], 34),
        (REDO, [DRAG, KEY_STEP], 11, True, [tone(11, 32)], 11),
        (REDO, [DRAG, KEY_STEP], 11, True, [], None),
    ],
    "click, FINE TUNE hold, a new edit drops the redo": [
        (CLICK, [CLICK], 13, True, None, None),
        (FINE_HOLD, [CLICK, FINE_HOLD], 20, True, None, None),
        (FINE_KEY, [CLICK, FINE_HOLD, FINE_KEY], 20, True, None, None),
        (UNDO, [CLICK, FINE_HOLD], 20, True, [tone(20)], 20),
        (UNDO, [CLICK], 20, True, [tone(20, 64)], 20),
        (UNDO, [], 13, False, [tone(13, 64)], 13),
        (REDO, [CLICK], 13, True, [tone(13)], 13),
        (KEY_STEP, [CLICK, KEY_STEP], 11, True, None, None),
        (REDO, [CLICK, KEY_STEP], 11, True, [], None),
    ],
    "compare, and edits while comparing": [
        (DRAG, [DRAG], 34, True, None, None),
        (COMPARE, ("compare", []), 34, True, ["complete"], None),
        (COMPARE, [DRAG], 34, True, ["complete"], None),
        (COMPARE, ("compare", []), 34, True, ["complete"], None),
        ("key Up\nwait 300\n", [DRAG, "key Up\nwait 300\n"], 34, True, ["complete", tone(34, 21), tone(34, 21)],
         None),
        (COMPARE, ("compare", []), 34, True, ["complete"], None),
        (UNDO, [DRAG], 34, True, ["complete", tone(34, 20)], 34),
        (COMPARE, ("compare", []), 34, True, ["complete"], None),
    ],
    "saved point, compare plays the saved tone": [
        (DRAG, [DRAG], 34, True, None, None),
        (SAVE_T1, [DRAG, SAVE_T1], 11, False, None, None),
        (KEY_STEP, [DRAG, SAVE_T1, KEY_STEP], 11, True, None, None),
        (COMPARE, ("compare", [DRAG, SAVE_T1]), 11, True, ["complete"], None),
        (UNDO, [DRAG, SAVE_T1], 11, False, ["complete", tone(11, 0)], 11),
        (UNDO, [], 34, True, [tone(34, 0)], 34),
        (REDO, [DRAG, SAVE_T1], 34, False, [tone(34, 20)], 34),
    ],
    "patch setup and tone name": [
        (PATCH_UP_TWICE, [PATCH_UP_TWICE], 11, True, None, None),
        (UNDO, [PATCH_UP], 11, True, [patch(1, 1)], 11),
        (PATCH_OPEN + UNDO + PATCH_CLOSE, [], 11, False, [patch(1, 0), tone(11, 0)], 2),
        (REDO, [PATCH_UP], 11, True, [patch(1, 1)], 11),
        (NAME_PAD, [PATCH_UP, NAME_PAD], 0, True, None, None),
        (UNDO, [PATCH_UP], 0, True, [tone(0, 32), tone(1, 32), tone(2, 32)], 0),
        ("key N\nwait 300\n" + CTRL_Y + "key Esc\nwait 600\n", [PATCH_UP, NAME_PAD], 0, True,
         [tone(0, ord("P")), tone(1, ord("A")), tone(2, ord("D")), tone(0, ord("P"))], 0),
        (CTRL_Z, [PATCH_UP], 0, True, [tone(0, 32), tone(1, 32), tone(2, 32)], 0),
    ],
    "RANDOM and CLEAR": [
        (PATCH_UP, [PATCH_UP], 11, True, None, None),
        (RANDOM_ASKED, [PATCH_UP, RANDOM_ASKED], 11, True, None, None),
        (UNDO, [PATCH_UP], 11, True, ["whole", patch(1, 1)], 11),
        (REDO, [PATCH_UP, RANDOM_ASKED], 11, True, ["whole", patch(1, 0)], 11),
        (CLEAR_ASKED, [PATCH_UP, RANDOM_ASKED, CLEAR_ASKED], 11, False, None, None),
        (UNDO, [PATCH_UP, RANDOM_ASKED], 11, True, ["whole"], 11),
        (UNDO, [PATCH_UP], 11, True, ["whole", patch(1, 1)], 11),
        (UNDO, [], 11, False, [patch(1, 0)], 11),
        (REDO, [PATCH_UP], 11, True, [patch(1, 1)], 11),
        (REDO, [PATCH_UP, RANDOM_ASKED], 11, True, ["whole", patch(1, 0)], 11),
        # A cleared tone brought back by redo still counts as a change: the saved point
        # is the start, reached only by undoing.
        (REDO, [PATCH_UP, RANDOM_ASKED, CLEAR_ASKED], 11, True, ["whole"], 11),
    ],
}

RECTS = {0: (590, 20, 628, 46), 11: (30, 30, 50, 80), 13: (43, 103, 77, 137), 20: (193, 103, 227, 137),
         34: (410, 30, 430, 130)}
BLINK = {0, 4, 12}


class Run:
    def __init__(self, script):
        self.work = scratch_dir("timbrix-undo-")
        os.mkdir(os.path.join(self.work, "SYX"))
        self.result = run_timbrix(self.work, OPEN + script + LEAVE, trace=True)
        self.ok = self.result.code == 0 and self.result.midi.startswith(STARTUP_NOTES_OFF)
        self.midi = self.result.midi[len(STARTUP_NOTES_OFF):]
        shot = os.path.join(self.work, "shot.png")
        self.screen = read_png(shot)[0] if os.path.exists(shot) else None
        self.warned = os.path.exists(os.path.join(self.work, "warned.png"))
        self.trace = [line[7:] for line in self.result.stderr.splitlines() if line.startswith("trace: ")]


def model(data):
    """The synthesizer's slots after these bytes: tone values 0..58, patch 65..71."""
    slots = {}
    for m in messages(data):
        if m[:7] == bytes([0xF0, 0x41, 0x35, 0, 0x21, 0x20, 0x01]) and len(m) == 67:
            slots.update(enumerate(m[7:66]))
        elif m[:7] == bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x20, 0x01]) and len(m) == 10:
            slots[m[7]] = m[8]
        elif m[:7] == bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01]) and len(m) == 10:
            slots[65 + m[7]] = m[8]
        elif m[0] != 0xB0 and m[0] & 0xF0 != 0x90:
            slots["garbage"] = m
    return slots


def matches(expected, msgs):
    """The step's messages against the table: "whole" one whole tone, "complete" the
    whole tone and the seven patch settings, (kind, p, v) one parameter (v None: any)."""
    out = []
    for e in expected:
        if e == "whole":
            out.append(lambda m: m[2] == 0x35)
        elif e == "complete":
            out.append(lambda m: m[2] == 0x35)
            out.extend(lambda m, p=p: m[5] == 0x30 and m[7] == p for p in range(7))
        else:
            level = 0x20 if e[0] == "tone" else 0x30
            out.append(lambda m, e=e, level=level: m[2] == 0x36 and m[5] == level and m[7] == e[1] and
                       (e[2] is None or m[8] == e[2]))
    return len(out) == len(msgs) and all(f(m) for f, m in zip(out, msgs))


def same_screen(a, b, current):
    """Equal pixels, except that inside the current control either may show any
    colour of the blink."""
    x1, y1, x2, y2 = RECTS[current]
    for y, (ra, rb) in enumerate(zip(a, b)):
        if ra == rb:
            continue
        for x, (pa, pb) in enumerate(zip(ra, rb)):
            if pa != pb and not (x1 <= x <= x2 and y1 <= y <= y2 and pa in BLINK and pb in BLINK):
                return False
    return True


def direct_script(route, current):
    if isinstance(route, tuple):
        return "".join(route[1]) + focus(current) + COMPARE
    return "".join(route) + focus(current) + COMPARE + COMPARE


jobs = {}
for steps in SEQUENCES.values():
    edited = []
    for i, (_, route, current, *_rest) in enumerate(steps):
        jobs.setdefault("".join(s[0] for s in steps[:i + 1]), None)
        jobs.setdefault(direct_script(route, current), None)
        if isinstance(route, tuple):
            jobs.setdefault(direct_script(edited, current), None)
        else:
            edited = route
with ThreadPoolExecutor(max_workers=4) as pool:
    runs = dict(zip(jobs, pool.map(Run, jobs)))


def run_bytes(script, compared):
    """The bytes a run sent up to its snapshot: leaving the screen while comparing
    adds the edited tone, which is taken off here."""
    midi = runs[script].midi
    return midi[:len(midi) - COMPLETE_TONE_BYTES] if compared else midi


for sequence, steps in SEQUENCES.items():
    before = b""
    edited_route = []
    for i, (_, route, current, warned, sent, traced) in enumerate(steps):
        name = f"{sequence}, step {i + 1}"
        compared = isinstance(route, tuple)
        run = runs["".join(s[0] for s in steps[:i + 1])]
        direct = runs[direct_script(route, current)]
        if not (run.ok and direct.ok):
            check(name + ": program runs", False, (run.result.stderr[-300:], direct.result.stderr[-300:]))
            break
        now = run_bytes("".join(s[0] for s in steps[:i + 1]), compared)
        check(name + ": the earlier steps sent the same", now.startswith(before))
        step_msgs = messages(now[len(before):])
        if sent is not None:
            check(name + ": the step sends " + str(sent), matches(sent, step_msgs), [m.hex(" ") for m in step_msgs])
        if sent is not None:
            # Ordinary edits send as they always have (RANDOM and CLEAR leave the patch
            # settings unsent); undo, redo and compare must leave the whole tone in line.
            check(name + ": the synthesizer holds the screen's tone",
                  model(now) == model(run_bytes(direct_script(route, current), compared)))
        if compared:
            check(name + ": leaving the screen sends the edited tone",
                  model(run.midi) == model(runs[direct_script(edited_route, current)].midi))
        else:
            edited_route = route
        check(name + ": the screen is the state reached directly", same_screen(run.screen, direct.screen, current))
        check(name + ": QUIT warns" if warned else name + ": QUIT does not warn", run.warned == warned)
        if traced is not None:
            revisions = [t for t in run.trace if t.startswith(("undo ", "redo "))]
            check(name + f": control {traced} is made current", revisions[-1:] and revisions[-1][5:] == str(traced),
                  revisions[-1:])
        before = now

# The compare mark alone: on an unedited tone X changes only the title area, and
# the second X gives the very screen back.
work = scratch_dir("timbrix-undo-")
run_timbrix(work, "wait 1000\nkey e\nwait 600\nsnap " + os.path.join(work, "before.png") + "\n" + COMPARE +
            "snap " + os.path.join(work, "on.png") + "\n" + COMPARE + "snap " + os.path.join(work, "off.png") + "\n" +
            LEAVE)
before, on, off = (read_png(os.path.join(work, n + ".png"))[0] for n in ("before", "on", "off"))
changed = {(x, y) for y in range(480) for x in range(640) if before[y][x] != on[y][x] and not
           (RECTS[11][0] <= x <= RECTS[11][2] and RECTS[11][1] <= y <= RECTS[11][3])}
check("X on an unedited tone marks the title and nothing else",
      changed and all(110 <= x <= 250 and 282 <= y <= 352 for x, y in changed))
check("... and X again gives the screen back", same_screen(before, off, 11))

finish()
