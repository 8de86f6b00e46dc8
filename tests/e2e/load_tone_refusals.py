# The real timbrix, headless on the virtual clock, loading files that hold no
# JX-8P tone in the Load Tone browser: after PIANO 1, a 50-byte file, random sysex
# and another maker's sysex are refused with a message in the title panel; nothing
# is sent and PIANO 1 stays the tone (saved afterwards as it was). A patch message
# before the tone gives the tone; values of 80h and more in bare values go out,
# and are saved, as 7Fh. No data byte of a sent or saved message reaches 80h.
import os
import random
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, messages_after_start, read_png, run_timbrix  # noqa: E402

KEEP_SNAPSHOTS = os.environ.get("TIMBRIX_SNAPSHOTS_TO", "")
bank = open(os.path.join(os.environ.get("TIMBRIX_FIXTURES", "tests/fixtures"), "jx8p-factory-bank-1-32.syx"),
            "rb").read()
piano, strings = bank[0:67], bank[78:78 + 67]
check("the fixture starts with PIANO 1", piano[7:17] == b" PIANO 1  ", piano[7:17])
noise = random.Random(17)
random_sysex = bytes([0xF0]) + bytes(noise.randrange(256) for _ in range(99))
assert b"\xf0\x41\x35" not in random_sysex
other_maker = bytes([0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7, 0x90, 0x3C, 0x7F, 0xC0, 0x05,
                     0xB0, 0x07, 0x00]) + bytes(48)
patch_first = bytes([0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 80, 0xF7]) + strings
high_values = bytes([0x20] * 10) + bytes((0x90 + i) if i % 3 == 0 else i for i in range(49))
files = {"A-PIANO.syx": piano, "B-SHORT.syx": piano[:50], "C-RANDOM.syx": random_sysex,
         "D-OTHER.syx": other_maker, "E-PATCH.syx": patch_first, "F-HIGH.syx": high_values}   # before KEPT

work = tempfile.mkdtemp(prefix="timbrix-refusals-")
syx = os.path.join(work, "syx")
os.mkdir(syx)
for name, data in files.items():
    with open(os.path.join(syx, name), "wb") as f:
        f.write(data)
refused_png = os.path.join(work, "refused.png")
BROWSE = "wait 1000\nkey l\nsync\nwait 800\n"
LOAD_NEXT = "key L Right\nwait 400\n"
SAVE = "wait 600\nkey s\nwait 600\nkeys {}\nkey Enter\nwait 800\n"
script = (BROWSE + "key L Right\nwait 400\nkey L\nwait 400\nsnap " + refused_png + "\nkey Right\n" +
          LOAD_NEXT * 2 + "key Esc\n" + SAVE.format("kept") +
          BROWSE + "key Right Right Right Right\n" + LOAD_NEXT * 2 + "key Esc\n" + SAVE.format("high") + "key q\n")
r = run_timbrix(work, script, ["-P" + syx + "/"], trace=True)
msgs = messages_after_start("refusals", r)
sysex = [m for m in msgs if m[0] == 0xF0]
check("only sysex is sent after start-up", len(sysex) == len(msgs), [m.hex() for m in msgs if m[0] != 0xF0])
whole = [m for m in sysex if m[:3] == b"\xf0\x41\x35"]
check("three tones are sent: PIANO 1, the tone after the patch message, the bare values",
      len(whole) == 3 and whole[0] == piano and whole[1][7:66] == strings[7:66], [m.hex() for m in whole])
check("each tone with its seven patch settings and nothing else", len(sysex) == 3 * 8, len(sysex))
check("three files are refused", r.stderr.count("trace: load tone refused") == 3, r.stderr[-600:])
check("no data byte of a sent message is 80h or more", all(b < 0x80 for m in sysex for b in m[1:-1]))
if len(whole) == 3:
    check("bare values of 80h and more go out as 7Fh",
          list(whole[2][7:66]) == [min(b, 0x7F) for b in high_values], whole[2].hex())

kept = open(os.path.join(syx, "KEPT.syx"), "rb").read() if os.path.exists(os.path.join(syx, "KEPT.syx")) else b""
check("after the refusals the tone in memory is still PIANO 1", kept[7:66] == piano[7:66], kept.hex())
high = open(os.path.join(syx, "HIGH.syx"), "rb").read() if os.path.exists(os.path.join(syx, "HIGH.syx")) else b""
check("a saved tone holds no data byte of 80h or more",
      len(high) == 89 and all(b < 0x80 for i, b in enumerate(high) if i not in (0, 66, 67, 88)), high.hex())

rows, palette = read_png(refused_png) if os.path.exists(refused_png) else ([], [])
light_red = palette.index((0xFF, 0x55, 0x55)) if (0xFF, 0x55, 0x55) in palette else -1
red = sum(1 for y in range(12, 55) for x in range(42, 598) if rows and rows[y][x] == light_red)
check("the refusal is written in the title panel", red > 200, red)
if KEEP_SNAPSHOTS and os.path.exists(refused_png):
    shutil.copy(refused_png, os.path.join(KEEP_SNAPSHOTS, "load-tone-refused.png"))
shutil.rmtree(work, ignore_errors=True)
finish()
