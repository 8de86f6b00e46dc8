# Compares two screen pictures of the editor.
#   menu_diff.py A.png B.png            B differs from A only inside the main menu's
#                                       MIDI line (x 44..596, y 128..161)
#   menu_diff.py A.png B.png --box N    the differing pixels fit in N x 4N (and some differ)
#   menu_diff.py A.png B.png --same     no pixel differs
#   --ignore X1 Y1 X2 Y2                pixels in this rectangle do not count (a blinking control);
#                                       may be given more than once
import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from timbrix_e2e import read_png  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("a")
parser.add_argument("b")
parser.add_argument("--box", type=int)
parser.add_argument("--same", action="store_true")
parser.add_argument("--ignore", type=int, nargs=4, action="append", default=[])
args = parser.parse_args()
a, _ = read_png(args.a)
b, _ = read_png(args.b)


def ignored(x, y):
    return any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for r in args.ignore)


diff = [(x, y) for y in range(len(a)) for x in range(len(a[0])) if a[y][x] != b[y][x] and not ignored(x, y)]
if args.same:
    ok = not diff
elif args.box is not None:
    ok = bool(diff) and max(x for x, _ in diff) - min(x for x, _ in diff) <= args.box and \
        max(y for _, y in diff) - min(y for _, y in diff) <= 4 * args.box
else:
    ok = all(44 <= x <= 596 and 128 <= y <= 161 for x, y in diff)
if not ok:
    box = (min(diff), max(diff)) if diff else None
    print("differing pixels:", len(diff), box, file=sys.stderr)
sys.exit(0 if ok else 1)
