# The real timbrix, headless on the virtual clock: the help sequence from the main
# menu (H for the full help, I for the information page alone) and the keyboard
# shortcut card from the Edit Tone screen (F1, the HELP button). What is on the
# screen is observed through the script's snapshots: compared with each other, and
# read at a few known pixels.
import os
import struct
import subprocess
import sys
import tempfile
import zlib

BUILD = os.environ["TIMBRIX_BUILD_DIR"]
TIMBRIX = os.path.join(BUILD, "timbrix")
failures = []


def decode_png(path):
    """An indexed PNG (4 or 8 bits a pixel) as rows of palette indices, with its palette."""
    data = open(path, "rb").read()
    pos, idat, palette = 8, b"", []
    width = height = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth in (4, 8) and colour_type == 3, (depth, colour_type)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    stride = width if depth == 8 else (width + 1) // 2
    raw, rows, prev = zlib.decompress(idat), [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride if kind else 0):
            a, b = line[x - 1] if x else 0, prev[x]
            c = prev[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if depth == 8 else bytes(v for b in line for v in (b >> 4, b & 15))[:width])
        prev = line
    return rows, palette


EGA = {(0, 0, 0): 0, (0xAA, 0xAA, 0xAA): 7, (0x55, 0x55, 0x55): 8, (0xFF, 0xFF, 0xFF): 15,
       (0x55, 0xFF, 0x55): 10, (0, 0xAA, 0): 2}


class Shot:
    def __init__(self, path):
        self.path = path
        self.raw = open(path, "rb").read() if os.path.exists(path) else None
        self.rows, self.palette = decode_png(path) if self.raw else ([], [])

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
    work = tempfile.mkdtemp(prefix="timbrix-help-")
    lines = []
    for line in ("wait 1000\n" + script + "\nwait 600\nkey q\n").splitlines():
        if line.startswith("snap "):
            line = "snap " + os.path.join(work, line[5:] + ".png")
        lines.append(line)
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ)
    env.update(JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=os.path.join(work, "script.txt"),
               JXP_SCRIPT_IDLE_EXIT="3000", JXP_MACHINE="mpu401 midi=file:" + os.path.join(work, "midi.out"))
    p = subprocess.run([TIMBRIX], cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=120)
    check(name + ": the program ran the script and quit", p.returncode == 0,
          f"exit {p.returncode}, stderr {p.stderr.decode(errors='replace')[-300:]!r}")
    shots = {}
    for entry in os.listdir(work):
        if entry.endswith(".png"):
            shots[entry[:-4]] = Shot(os.path.join(work, entry))
    return shots


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else " " + str(detail)))
    if not condition:
        failures.append(name)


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

if failures:
    print("failed:", ", ".join(failures))
    sys.exit(1)
