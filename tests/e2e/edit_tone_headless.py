# The real timbrix on the Edit Tone screen, headless on the virtual clock: EDIT TONE
# from the main menu (key e), then keys, clicks, holds and drags from a script, with
# the MPU-401's MIDI cable going to a file. Each run leaves with Enter and quits
# (q, and q again for the unsaved-tone warning when there is one).
import os
import subprocess
import sys
import tempfile

BUILD = os.environ["TIMBRIX_BUILD_DIR"]
TIMBRIX = os.path.join(BUILD, "timbrix")
STARTUP_NOTES_OFF = bytes(b for _ in range(2) for ch in range(16) for b in (0xB0 + ch, 0x7B, 0))
FOCUS_RING = [0, *range(11, 23), *range(26, 42), 58, 42, *range(44, 57), 43]
failures = []


def run(script, args=()):
    work = tempfile.mkdtemp(prefix="timbrix-edit-")
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write("wait 1000\nkey e\nwait 600\n" + script + "\nwait 300\nkey Enter\nwait 600\nkey q\nwait 400\nkey q\n")
    env = dict(os.environ)
    env.update(JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=os.path.join(work, "script.txt"),
               JXP_SCRIPT_IDLE_EXIT="3000", JXP_MACHINE="mpu401 midi=file:" + os.path.join(work, "midi.out"))
    p = subprocess.run([TIMBRIX, *args], cwd=work, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=120)
    midi_path = os.path.join(work, "midi.out")
    midi = open(midi_path, "rb").read() if os.path.exists(midi_path) else b""
    return p.returncode, midi, p.stderr.decode(errors="replace")


def messages(data):
    """The bytes as messages: sysex up to F7, channel messages of three bytes."""
    out, i = [], 0
    while i < len(data):
        if data[i] == 0xF0:
            end = data.index(0xF7, i)
            out.append(data[i:end + 1])
            i = end + 1
        else:
            out.append(data[i:i + 3])
            i += 3
    return out


def tone_params(msgs):
    """(parameter, value) of every tone-parameter message on channel 1."""
    return [(m[7], m[8]) for m in msgs if m[:7] == bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x20, 0x01])]


def edit_run(name, script, args=()):
    code, midi, stderr = run(script, args)
    ok = code == 0 and (midi.startswith(STARTUP_NOTES_OFF) or "-N" in args)
    if not ok:
        failures.append(name + ": program run")
        print(f"FAIL {name}: exit {code}, stderr {stderr[-300:]!r}")
    return messages(midi[len(STARTUP_NOTES_OFF):] if "-N" not in args else midi)


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else " " + str(detail)))
    if not condition:
        failures.append(name)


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

if failures:
    print("failed:", ", ".join(failures))
    sys.exit(1)
