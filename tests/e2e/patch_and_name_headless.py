# The real timbrix with the Patch setup dialog and the Tone name editor, headless on
# the virtual clock: EDIT TONE from the main menu (key e), then the PATCH button or
# N, driven by a script, with the MPU-401's MIDI cable going to a file. Snapshots
# taken before a dialog opens and after it closes must agree pixel for pixel
# outside the values that changed. TIMBRIX_SNAPSHOT_OUT, when set, names a folder
# that receives pictures of both dialogs.
import os
import shutil
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, messages_after_start, read_png, run_timbrix, tone_params, scratch_dir  # noqa: E402

OPEN = "wait 1000\nkey e\nwait 600\n"
# Leaves the Edit Tone screen and quits; "warned.png" exists only when QUIT warned
# about an unsaved tone.
LEAVE = "\nwait 300\nkey Enter\nwait 600\nkey q\nwait 400\nsnap warned.png\nkey q\n"
PATCH = "click 609 410\nwait 600\n"          # the PATCH button
TITLE_AREA = "click 180 300\nwait 300\n"     # current control 63: nothing blinks


def run(script, args=()):
    work = scratch_dir("timbrix-dialogs-")
    result = run_timbrix(work, OPEN + script + LEAVE, args)
    return messages_after_start("dialogs", result, no_midi="-N" in args), work


def patch_params(msgs):
    return [(m[7], m[8]) for m in msgs if m[:7] == bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01])]


def values(sent, parameter):
    return [v for p, v in sent if p == parameter]


def name_block(name):
    return [(i, ord(c)) for i, c in enumerate(name)]


def pixels(path):
    return read_png(path)[0]


def differing(a, b, outside=None):
    """Pixels that differ; outside=(x1, y1, x2, y2) leaves that rectangle out."""
    n = 0
    for y, (ra, rb) in enumerate(zip(a, b)):
        for x, (pa, pb) in enumerate(zip(ra, rb)):
            if pa != pb and not (outside and outside[0] <= x <= outside[2] and outside[1] <= y <= outside[3]):
                n += 1
    return n


def warned(work):
    return os.path.exists(os.path.join(work, "warned.png"))


# ---- Patch setup ----

sent = patch_params(run(PATCH + "pace 20\n" + "key Tab\n" * 3 + "key Up\n" + "key Down\n" * 3 + "key Enter")[0])
check("PITCH BEND RANGE: 96 up is stored back as 96, then 64, 32, 0", values(sent, 0) == [96, 96, 64, 32, 0], sent)

sent = patch_params(run(PATCH + "pace 20\n" + "key Tab\n" * 4 + "key Down\n" * 6 + "key End\nkey Home\nkey Enter")[0])
check("KEY MODE from POLY 1: 1 2 4 5 6, End 6, Home 0", values(sent, 3) == [0, 1, 2, 4, 5, 6, 6, 6, 0], sent)

sent = patch_params(run(PATCH + "pace 20\n" + "key Tab\n" * 5 + "key Down\n" * 4 + "key Enter")[0])
check("AFTER TOUCH from OFF: 1 2 4 and stays", values(sent, 4) == [0, 1, 2, 4, 4], sent)

sent = patch_params(run(PATCH + "pace 100\nclick 190 325\nclick 190 310\nclick 190 340\nclick 190 325\nkey Enter")[0])
check("PORTAMENTO ON/OFF: a click inside toggles, on its top or bottom row only selects",
      values(sent, 2) == [64, 64, 64, 0], sent)

sent = patch_params(run(PATCH + "pace 20\n" + "key Tab\n" * 7 + "key Left\n" * 7 + "key Enter")[0])
check("Tab walks 3 6 1 4 5 7 2, Left walks it back",
      [p + 1 for p, _ in sent] == [3, 6, 1, 4, 5, 7, 2, 7, 5, 4, 1, 6, 3, 2], sent)

sent = patch_params(run(PATCH + "pace 100\nclick 310 230 right\nkey Tab\nkey Enter")[0])
check("Tab after a click changes nothing and sends the next setting", sent == [(0, 64), (3, 0)], sent)

msgs, work = run(TITLE_AREA + PATCH + "pace 100\nclick 300 165\nclick 170 250\nkey Enter")
check("clicks on the title bar and the background send nothing", patch_params(msgs) == [], msgs)
check("... and leave the tone unmodified: QUIT does not warn", not warned(work))

sent = values(patch_params(run(PATCH + "move 365 325\npress left\nwait 4000\nrelease\nwait 100\nkey Enter")[0]), 6)
check("UNISON DETUNE held: one more every 50 ms up to 127 (+50), then 127 again",
      sent[:63] == list(range(65, 128)) and len(sent) > 70 and set(sent[63:]) == {127}, sent[:5] + sent[-5:])

sent = patch_params(run(PATCH + "pace 20\nkey Up\nkey Tab\nkey Tab\nkey Up\nkey Enter")[0])
check("each slider sends its own parameter: time 1, bend LFO 5",
      sent[:2] == [(1, 1), (1, 1)] and values(sent, 5) == [0, 1, 1], sent)

msgs, work = run(TITLE_AREA + "snap before.png\n" + PATCH + "pace 50\nkey Down\nkey Tab\nkey Up\nkey Tab\nkey PgUp\n"
                 "click 360 240 right\nclick 430 230 right\nclick 365 325\nkey Enter\nwait 600\nsnap after.png")
check("the settings were changed", len(patch_params(msgs)) >= 8, msgs)
check("after the Patch setup closes, the Edit Tone screen is as it was",
      differing(pixels(os.path.join(work, "before.png")), pixels(os.path.join(work, "after.png"))) == 0)
check("... and the tone counts as modified", warned(work))

_, work = run(PATCH + "pace 50\nkey PgUp\nkey PgUp\nkey PgUp\nkey Tab\nkey Up\nkey Tab\nkey Tab\nkey Tab\nkey Down\n"
              "key Tab\nkey Down\nkey Tab\nkey Down\nkey Down\nkey Tab\nkey Up\nwait 200\nsnap patch-setup.png\n"
              "key Enter")
patch_picture = os.path.join(work, "patch-setup.png")

# ---- Tone name ----

NAME = "key N\nwait 300\n"
OK = "sync\nwait 100\nkey Enter\nwait 600\n"
sent = tone_params(run(NAME + "keys JUNO BASS \n" + OK + NAME + "click 400 275\nwait 100\n" + OK)[0])
check("JUNO BASS proposes JUNOBASS, OK stores and sends it with two spaces",
      sent[11:21] == name_block("JUNOBASS  ") and sent[:10] == name_block("JUNO BASS "), sent)

_, work = run(NAME + "keys JUNO BASS \n" + OK + NAME + "keys JUNO\nsync\nwait 200\nsnap tone-name.png\nkey Enter")
name_picture = os.path.join(work, "tone-name.png")

cases = [
    ("typing = stores a space", "keys A=B\n", "A B       "),
    ("the right button erases anywhere in the box",
     "keys ABC\nsync\nwait 100\nclick 200 160 right\nwait 100\nclick 300 250 right\nwait 100\n", "A         "),
    ("a click between keys does nothing", "key A\nsync\nwait 100\nclick 191 192\nwait 100\nclick 181 205\n",
     "A         "),
    ("the space bar enters a space", "key A\nkey Space\nkey B\n", "A B       "),
]
for name, typed, stored in cases:
    sent = tone_params(run(NAME + typed + OK)[0])
    check(name, sent[:10] == name_block(stored), sent)

# A click on a name cell opens the editor with the button still down and the
# pointer over the key "6": that click must type nothing.
CELL = "click 609 30\nwait 300\n"
for typed, stored in [("", "          "), ("keys ab\n", "AB        ")]:
    sent = tone_params(run(CELL + typed + OK)[0])
    check("a click on a name cell, then %r: %r" % (typed.strip(), stored.strip()),
          sent[:10] == name_block(stored), sent)

msgs, work = run(TITLE_AREA + "snap before.png\n" + NAME + "keys XYZ\nsync\nkey Esc\nwait 600\n" + TITLE_AREA +
                 "snap after.png")
check("Esc sends no name (only the Edit Tone screen's name cell 0 after the event)",
      tone_params(msgs) == [(0, 32)], tone_params(msgs))
check("... leaves the screen as it was", differing(pixels(os.path.join(work, "before.png")),
                                                   pixels(os.path.join(work, "after.png"))) == 0)
check("... and still marks the tone modified", warned(work))

NAMED = TITLE_AREA + "snap before.png\n" + NAME + "keys SOLO-_9\n" + OK + TITLE_AREA + "snap after.png"
msgs, work = run(NAMED)
before, after = pixels(os.path.join(work, "before.png")), pixels(os.path.join(work, "after.png"))
check("OK: the screen is as it was outside the name cells",
      differing(before, after, (590, 20, 628, 286)) == 0 and differing(before, after) > 0)
msgs_n, work_n = run(NAMED, args=["-N"])
check("NO MIDI: nothing is sent", msgs_n == [], msgs_n)
check("... and the name is stored as with MIDI", differing(after, pixels(os.path.join(work_n, "after.png"))) == 0)

out = os.environ.get("TIMBRIX_SNAPSHOT_OUT")
if out:
    shutil.copy(patch_picture, os.path.join(out, "patch-setup.png"))
    shutil.copy(name_picture, os.path.join(out, "tone-name.png"))

finish()
