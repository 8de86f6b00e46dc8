# The real timbrix on the Edit Tone screen, headless on the virtual clock: EDIT TONE
# from the main menu (key e), then keys, clicks, holds and drags from a script, with
# the MPU-401's MIDI cable going to a file. Each run leaves with Enter and quits
# (q, and q again for the unsaved-tone warning when there is one).
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, messages_after_start, run_timbrix, tone_params, scratch_dir  # noqa: E402

FOCUS_RING = [0, *range(11, 23), *range(26, 42), 58, 42, *range(44, 57), 43]


def edit_run(name, script, args=()):
    work = scratch_dir("timbrix-edit-")
    result = run_timbrix(work, "wait 1000\nkey e\nwait 600\n" + script +
                         "\nwait 300\nkey Enter\nwait 600\nkey q\nwait 400\nkey q\n", args)
    return messages_after_start(name, result, no_midi="-N" in args)


# Focus ring, both ways, from every member: Tab and Right forward, Left backward.
for key, step in (("Tab", 1), ("Right", 1), ("Left", -1)):
    sent = [p for p, _ in tone_params(edit_run("ring " + key, "pace 20\n" + f"key {key}\n" * 45))]
    start = FOCUS_RING.index(11)
    expected = [FOCUS_RING[(start + step * (i + 1)) % 45] for i in range(45)]
    check(f"{key} walks the ring from 11 back to 11", sent == expected, sent)

# Section letters (lower and upper case), Esc staying, Enter leaving.
letters = {"d": 11, "D": 16, "m": 28, "M": 28, "f": 33, "a": 41, "l": 44, "o": 43, "e": 47, "E": 52}
for key, control in letters.items():
    sent = [p for p, _ in tone_params(edit_run("letter " + key, f"key {key}"))]
    check(f"letter {key} makes {control} current and sends it", sent == [control], sent)
sent = [p for p, _ in tone_params(edit_run("Esc", "pace 20\nkey m\nkey Esc\nkey m"))]
check("Esc goes to 11 and the screen stays", sent == [28, 11, 28], sent)

# A four-position switch stepped up and down; VCA MODE on keys it ignores.
sent = tone_params(edit_run("switch4", "pace 20\n" + "key Up\n" * 4 + "key Down\n" * 4))
check("DCO-1 RANGE up 32 64 96 127, down 95 63 31 0", [v for _, v in sent] == [32, 64, 96, 127, 95, 63, 31, 0], sent)
sent = tone_params(edit_run("vca mode", "pace 20\nkey a\nkey Tab\nkey PgUp\nkey Home\nkey Up"))
check("VCA MODE: PgUp and Home do nothing, Up toggles", sent == [(41, 0), (58, 0), (58, 0), (58, 0), (58, 127)], sent)

# FINE TUNE held from +0: one step every 50 ms up to +50, then 127 over and over.
sent = [v for p, v in tone_params(edit_run("fine hold", "move 210 120\npress left\nwait 4000\nrelease")) if p == 20]
check("FINE TUNE hold climbs 65, 66, ... and repeats 127",
      sent[:63] == list(range(65, 128)) and len(sent) > 70 and set(sent[63:]) == {127}, sent[:5] + sent[-5:])

# Drag on VCF CUTOFF (slot 34, at 0: knob at y 110..130): 10 units up raise by 5.
sent = tone_params(edit_run("drag", "move 420 120\npress left\nwait 50\nmotion 0 -10\nwait 50\nmotion 0 -1\nwait 50\n"
                                    "motion 0 -10\nwait 50\nrelease"))
check("drag on VCF CUTOFF sends 5, 5, 10 and 10 at the end", sent == [(34, 5), (34, 5), (34, 10), (34, 10)], sent)

# The sound check's bytes, left button.
msgs = edit_run("sound check", "click 250 200\nwait 5000")
at = lambda v: bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01, 4, v, 0xF7])
on = lambda k: bytes([0x90, k, 0x7F])
expected = [at(1), on(60), on(64), at(2), at(4), on(67), at(1), on(72), at(2), at(4), at(0),
            bytes([0xB0, 0x7B, 0]), bytes([0xB0, 0x7B, 0])]
check("sound check: 60 64 67 72 while after-touch goes 1 2 4, back to 0, notes off", msgs == expected, msgs)

# NO MIDI (-N): editing works and nothing at all is sent.
msgs = edit_run("no midi", "pace 20\nkey Up\nkey m\nkey PgUp\nclick 250 200\nwait 100\nmove 210 120\npress left\n"
                           "wait 300\nrelease", args=["-N"])
check("NO MIDI sends nothing", msgs == [], msgs)

finish()
