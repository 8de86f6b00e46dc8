# The real timbrix, headless on the virtual clock: the help sequence from the main
# menu (H for the full help, I for the information page alone) and the keyboard
# shortcut card from the Edit Tone screen (F1, the HELP button). What is on the
# screen is observed through the script's snapshots: compared with each other, and
# read at a few known pixels.
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, read_png, run_timbrix, with_snapshots_in, scratch_dir  # noqa: E402


EGA = {(0, 0, 0): 0, (0xAA, 0xAA, 0xAA): 7, (0x55, 0x55, 0x55): 8, (0xFF, 0xFF, 0xFF): 15,
       (0x55, 0xFF, 0x55): 10, (0, 0xAA, 0): 2}


class Shot:
    def __init__(self, path):
        self.path = path
        self.raw = open(path, "rb").read() if os.path.exists(path) else None
        self.rows, self.palette = read_png(path) if self.raw else ([], [])

    def colour(self, x, y):
        return EGA.get(self.palette[self.rows[y][x]], -1)

    def __eq__(self, other):
        return self.raw is not None and self.rows == other.rows

    def differences(self, other):
        """Bounding box (x1, y1, x2, y2) of the pixels that differ, or None."""
        box = None
        for y, (a, b) in enumerate(zip(self.rows, other.rows)):
            if a != b:
                xs = [x for x in range(len(a)) if a[x] != b[x]]
                box = (min(xs), y, max(xs), y) if box is None else \
                    (min(box[0], min(xs)), box[1], max(box[2], max(xs)), y)
        return box


def run(name, script):
    """Runs the script (every "snap NAME" goes to a file in a fresh directory),
    then leaves the main menu with q. Returns the snapshots by name."""
    work = scratch_dir("timbrix-help-")
    text, _ = with_snapshots_in(work, "wait 1000\n" + script + "\nwait 600\nkey q\n")
    r = run_timbrix(work, text)
    check(name + ": the program ran the script and quit", r.code == 0,
          f"exit {r.code}, stderr {r.stderr[-300:]!r}")
    shots = {}
    for entry in os.listdir(work):
        if entry.endswith(".png"):
            shots[entry[:-4]] = Shot(os.path.join(work, entry))
    return shots


NEXT = "wait 300\n"   # a footer answers, waits 100 ms, the next page is drawn

# Enter walks the five pages to the information page; Enter closes it.
walk = run("walk", "key h\nwait 600\nsnap p1\n" +
           "".join(f"key Enter\n{NEXT}snap p{n}\n" for n in range(2, 6)) +
           f"key Enter\n{NEXT}snap info\nkey Enter\n{NEXT}snap menu\n")
pages = [walk.get(n) for n in ("p1", "p2", "p3", "p4", "p5", "info", "menu")]
check("walk: every screen snapped", all(s is not None and s.raw for s in pages))
if all(s is not None and s.raw for s in pages):
    check("walk: seven different screens", all(a != b for i, a in enumerate(pages) for b in pages[i + 1:]))
    info = walk["info"]
    # Help pages: grey page, white frame, the title panel; footer prompt in green.
    for n in ("p1", "p2", "p3", "p4", "p5", "info"):
        s = walk[n]
        check(f"walk: {n} is a page", s.colour(0, 0) == 15 and s.colour(630, 300) == 7 and s.colour(40, 10) == 15
              and s.colour(10, 444) == 15 and s.colour(629, 471) == 8)
    # "More: ..." reaches out to x 30 or so; "OK" sits in the middle only.
    more_left = lambda s: any(s.colour(x, y) in (2, 10) for x in range(20, 200) for y in range(448, 466))
    check("walk: help pages say More, the information page OK",
          all(more_left(walk[n]) for n in ("p1", "p2", "p3", "p4", "p5")) and not more_left(info)
          and any(info.colour(x, y) in (2, 10) for x in range(300, 340) for y in range(448, 466)))
    # Page 1's knob icons: white top row of the slider knob at (394, 312), arrows black.
    check("walk: page 1 shows the knob icons", walk["p1"].colour(394, 312) == 15 and walk["p1"].colour(394, 332) == 15
          and walk["p1"].colour(402, 318) == 0)

    # INFOS alone: only the information page; Esc, the right button, a click at
    # y 444 and clicks on the panel's edge or beside it do not close it.
    alone = run("info alone", "key i\nwait 600\nsnap a\nkey Esc\n" + NEXT + "snap b\n"
                "click 320 456 right\n" + NEXT + "click 320 444\n" + NEXT + "click 10 456\n" + NEXT +
                "click 629 456\n" + NEXT + "click 5 460\n" + NEXT + "click 320 456 both\n" + NEXT + "snap c\n"
                "click 320 456\n" + NEXT + "snap menu\n")
    check("info alone: the information page with OK", alone.get("a") == info)
    check("info alone: Esc and stray clicks leave it open", alone.get("b") == info and alone.get("c") == info)
    check("info alone: a left click inside closes it", alone.get("menu") == walk["menu"])

    # Breaking off on page 2, by Esc and by the right button; answers beside the panel.
    cases = [
        ("Esc on page 2", f"key Enter\n{NEXT}key Esc\n", "info"),
        ("right button on page 2", f"key Enter\n{NEXT}click 320 456 right\n", "info"),
        ("left click left of the panel reads on", "click 3 460\n", "p2"),
        ("right click right of the panel breaks off", "click 636 475 right\n", "info"),
        ("a click at y 444 is no answer", "click 320 444\n" + NEXT + "click 320 300 right\n", "p1"),
        ("F1 opens the full help", None, "p1"),
    ]
    for name, keys, expected in cases:
        opener = "key F1\n" if keys is None else "key h\n"
        shots = run(name, opener + "wait 600\n" + (keys or "") + NEXT + "snap s\n" +
                    ("key Enter\n" + NEXT) * 6)
        check(name + f": shows {expected}", shots.get("s") == walk[expected])

# The shortcut card over the Edit Tone screen: the screen before and after must
# match outside the current control, which blinks.
CURRENT_CONTROL = (20, 20, 60, 90)   # control 11 and the frame around it
for name, opener, closer in (("F1 and Esc", "key F1\n", "key Esc\n"), ("F1 and Enter", "key F1\n", "key Enter\n"),
                             ("HELP button and OK", "click 609 375\n", "click 320 456\n")):
    shots = run("card " + name, "key e\nwait 600\nsnap before\n" + opener + "wait 600\nsnap card\n" + closer +
                "wait 600\nsnap after\nkey Enter\n")
    before, card, after = shots.get("before"), shots.get("card"), shots.get("after")
    if not (before and card and after and before.raw and card.raw and after.raw):
        check("card " + name + ": snapped", False)
        continue
    check("card " + name + ": the card is shown", card != before and card.colour(261, 255) == 15
          and card.colour(259, 255) == 8)
    box = before.differences(after)
    check("card " + name + ": the Edit Tone screen comes back whole",
          box is None or (box[0] >= CURRENT_CONTROL[0] and box[1] >= CURRENT_CONTROL[1]
                          and box[2] <= CURRENT_CONTROL[2] and box[3] <= CURRENT_CONTROL[3]), box)
    if name == "F1 and Esc":
        first_card = card
    else:
        check("card " + name + ": the same card", card == first_card)

finish()
