# The library page, the real timbrix headless on the virtual clock, its MIDI going
# to a file, on a generated folder of tone files and banks: A on the Load Tone
# page opens it; Tab orders it by likeness to the tone in memory (a tone loaded from
# the file page), nearest first; typed letters search by name; Enter loads the
# framed tone and sends exactly what loading its file (or its bank slot) sends; a
# tone in a file and in a bank slot is shown as the same; a file changed since the
# page opened is refused as the file page refuses it, the tone left as it was.
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import (STARTUP_NOTES_OFF, TIMBRIX, check, finish, messages, read_png, run_timbrix,  # noqa: E402
                         with_snapshots_in)

HEADER = bytes([0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01])
rng = random.Random(32)
SYLLABLES = ["PAD", "STR", "ING", "BRA", "SS", "OR", "GAN", "BA", "SE", "LEA", "D", "BEL", "VOX"]


def values(name, params):
    return name.ljust(10).encode()[:10] + bytes(params)


def random_values():
    name = "".join(rng.choice(SYLLABLES) for _ in range(3))[:10]
    return values(name, [rng.randrange(128) for _ in range(49)])


def whole_tone(v):
    return HEADER + v + bytes([0xF7])


def bank(tones):
    return b"".join(whole_tone(v) + bytes([0xF0, 0x41, 0x34, 0, 0x21, 0x20, 0x01, 0, s, 0x02, 0xF7])
                    for s, v in enumerate(tones))


# The reference, and tones made from it that differ in one group of controls each
# (slots of the 59 values: 11 DCO-1 range, 12 its waveform, 20 DCO-2 fine tune,
# 34 VCF cutoff, 52 envelope 2 attack).
params = [64] * 49
for slot in (11, 12, 16, 17, 18, 26, 27, 31, 32, 33, 39, 40, 42, 43, 44, 51, 56):
    params[slot - 10] = 40
params[58 - 10] = 0
REF = values("REFERENCE", params)


def variant(name, slot, value):
    p = list(params)
    p[slot - 10] = value
    return values(name, p)


variants = {"FINE.syx": variant("FINETUNE", 20, 100), "RANGE.syx": variant("RANGE", 11, 72),
            "WAVE.syx": variant("WAVEFORM", 12, 100), "CUTOFF.syx": variant("CUTOFF", 34, 24),
            "ENVELOPE.syx": variant("ENVELOPE", 52, 104)}
files = {"AAREF.syx": whole_tone(REF)}
files.update({f: whole_tone(v) for f, v in variants.items()})
banks = {}
for b in range(1, 6):
    tones = [random_values() for _ in range(32)]
    if b == 3:
        tones[20] = REF   # C5 holds the reference too
    banks["BANK%d.syx" % b] = tones
    files["BANK%d.syx" % b] = bank(tones)
singles = {"RND%02d.syx" % i: random_values() for i in range(40)}
files.update({f: whole_tone(v) for f, v in singles.items()})

# Every tone with its place as the page names it.
everything = [(REF, "AAREF.syx")] + [(v, f) for f, v in variants.items()] + \
    [(v, f) for f, v in singles.items()] + \
    [(v, "%s %c%d" % (f, "ABCD"[s // 8], s % 8 + 1)) for f, tones in banks.items() for s, v in enumerate(tones)]


def name_of(v):
    return v[:10].decode().strip(" ")


def by_name(tones):
    return sorted(tones, key=lambda t: (name_of(t[0]) == "", name_of(t[0]), t[1].split(" ")[0],
                                        t[1].split(" ")[1] if " " in t[1] else ""))


pads = by_name([t for t in everything if "PAD" in name_of(t[0]).upper()])
work = tempfile.mkdtemp(prefix="library-e2e.")
syx = os.path.join(work, "syx")
os.mkdir(syx)
for fname, content in files.items():
    open(os.path.join(syx, fname), "wb").write(content)

# The reference loaded from the file page (the first file), then the library.
script = """wait 1500
key L
wait 800
key L
wait 500
key A
await trace library page
wait 300
snap opened
key Tab
wait 600
snap likeness
key Down Down
wait 300
key Enter
wait 500
key Tab
wait 600
keys pad
wait 300
key Enter
wait 500
key Esc
wait 300
keys REFER
wait 300
snap same
key Enter
wait 300
key Down
wait 300
key Enter
wait 300
key Backspace Backspace Backspace Backspace Backspace
keys FINETUNE
wait 300
snap unique
key Esc
wait 300
key Esc
wait 500
key Esc
wait 500
key Q
"""
text, snaps = with_snapshots_in(work, script)
r = run_timbrix(work, text, ["-P" + syx + "/"], trace=True, machine="mpu401 base=330 irq=2")
traces = [l[len("trace: "):] for l in r.stderr.splitlines() if l.startswith("trace: ")]
check("runs and quits with 0", r.code == 0 and r.midi.startswith(STARTUP_NOTES_OFF), (r.code, r.stderr[-400:]))
check("the page holds every tone", "library page %d" % len(everything) in traces, [t for t in traces if "library" in t])
loads = [t[len("library load "):] for t in traces if t.startswith("library load ")]
check("Tab orders by likeness: after the reference and its copy in BANK3 C5, the fine-tuned tone",
      loads[:1] == ["FINE.syx"], loads)
found = [int(t.split()[-1]) for t in traces if t.startswith("library found")]
check("each typed letter narrows the search", found[:3] == [len([t for t in everything if s in name_of(t[0]).upper()])
                                                              for s in ("P", "PA", "PAD")], found[:3])
check("in name order the first PAD tone loads", loads[1:2] == [pads[0][1]], (loads, pads[:2]))
check("Esc clears the search", len(everything) in found[3:], found)
check("the reference from its file and from the bank slot", loads[2:4] == ["AAREF.syx", "BANK3.syx C5"], loads)

# What went out: each load a whole tone and the seven patch settings.
sent = [m for m in messages(r.midi[len(STARTUP_NOTES_OFF):])]
tones_sent = [m for m in sent if m[:7] == HEADER]
check("the whole tones sent are the ones loaded",
      [m[7:66] for m in tones_sent] == [REF, variants["FINE.syx"], pads[0][0], REF, REF],
      [name_of(m[7:66]) for m in tones_sent])
chunks, chunk = [], []
for m in sent:
    if m[:7] == HEADER and chunk:
        chunks.append(chunk)
        chunk = []
    chunk.append(m)
chunks.append(chunk)
check("loading from the library sends what loading from the file page sends",
      len(chunks) == 5 and chunks[3] == chunks[0] and chunks[4] == chunks[0], len(chunks))


def yellow_in_row(rows, row):
    top = 99 + 19 * row
    return sum(line[x] == 14 for line in rows[top:top + 17] for x in range(372, 628))


same, unique = read_png(snaps["same"])[0], read_png(snaps["unique"])[0]
check("the file and the bank slot are each shown as the same as the other",
      yellow_in_row(same, 0) > 20 and yellow_in_row(same, 1) > 20)
check("a tone no other file holds shows none", yellow_in_row(unique, 0) == 0)
opened, likeness = read_png(snaps["opened"])[0], read_png(snaps["likeness"])[0]
check("Tab shows another order", opened[99:400] != likeness[99:400])

# A file changed after the page opened: refused, nothing sent, the tone kept.
open(os.path.join(syx, "AAREF.syx"), "wb").write(whole_tone(REF))
go = os.path.join(work, "go")
script = """wait 1500
key L
wait 800
key L
wait 500
key A
await trace library page
await file %s
keys REFER
wait 300
key Enter
wait 500
snap refused
key Esc
wait 300
key Esc
wait 500
key Esc
wait 500
key Q
""" % go
text, snaps = with_snapshots_in(work, script)
script_path = os.path.join(work, "refused.txt")
open(script_path, "w").write(text)
midi_path = os.path.join(work, "refused.midi")
env = dict(os.environ, JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=script_path, JXP_TRACE="1",
           JXP_SCRIPT_IDLE_EXIT="3000", JXP_MACHINE="mpu401 base=330 irq=2 midi=file:" + midi_path)
p = subprocess.Popen([TIMBRIX, "-P" + syx + "/"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
lines = []
deadline = time.monotonic() + 60
for line in p.stderr:
    lines.append(line.rstrip("\n"))
    if line.startswith("trace: library page"):
        open(os.path.join(syx, "AAREF.syx"), "wb").write(b"\x11" * 20)   # no tone any more
        open(go, "w").close()
        break
    if time.monotonic() > deadline:
        break
_, rest = p.communicate(timeout=60)
lines += rest.splitlines()
traces = [l[len("trace: "):] for l in lines if l.startswith("trace: ")]
midi = open(midi_path, "rb").read() if os.path.exists(midi_path) else b""
check("refused: runs and quits with 0", p.returncode == 0, lines[-5:])
check("refused: the changed file is refused", "library load refused" in traces and "load tone refused" in traces,
      [t for t in traces if "load" in t])
refused_tones = [m for m in messages(midi[len(STARTUP_NOTES_OFF):]) if m[:7] == HEADER]
check("refused: nothing more is sent", [m[7:66] for m in refused_tones] == [REF], len(refused_tones))
title = read_png(snaps["refused"])[0]
check("refused: the title panel says so in red", sum(line[x] == 12 for line in title[12:55] for x in range(40, 600)) > 50)

shutil.rmtree(work, True)
finish()
