# The real timbrix, headless on the virtual clock, driven by scripts: the main
# menu's keys and clicks, the no-mouse start, the MIDI channel, NEW TONE's bytes,
# QUIT and the close button. MIDI goes to a file (the MPU-401's "file:" cable);
# JXP_TRACE shows which way each action went.
#
# The scripts leave the screens the menu opens with the keys those screens leave
# on (Esc, Enter), so they keep working when the screens behind the menu do more.
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import timbrix_e2e  # noqa: E402
from timbrix_e2e import STARTUP_NOTES_OFF, finish, run_timbrix, scratch_dir  # noqa: E402

FAREWELL = "Thank you for using TIMBRIX, V2.3"
MENU_EVENTS = ("main menu ready", "press ", "close request", "help full", "help info", "midi channel ",
               "edit tone", "get tone", "load tone browser", "save tone dialog ", "C(ancel)")


def run(script, args=(), mouse=True, no_display=False):
    work = scratch_dir("timbrix-menu-")
    r = run_timbrix(work, "pace 400\nwait 1000\n" + script + "\n", args, trace=True,
                    env_extra={} if mouse else {"JXP_MOUSE": "none"},
                    env_unset=("JXP_VIDEO", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER") if no_display else ())
    # The main menu's own events; the screens it opens may trace theirs too.
    r.trace = [line[7:] for line in r.stderr.splitlines()
               if line.startswith("trace: ") and line[7:].startswith(MENU_EVENTS)]
    ini = os.path.join(work, "TIMBRIX.INI")
    r.ini = open(ini, encoding="latin-1", newline="").read() if os.path.exists(ini) else None
    return r


def check(name, condition, r, detail=""):
    """A check that shows the run's exit, trace and output when it fails."""
    timbrix_e2e.check(name, condition, f"{detail}\n  exit {r.code}\n  trace {r.trace}\n"
                                       f"  stdout {r.stdout[-400:]!r}\n  stderr {r.stderr[-400:]!r}")


def quits_cleanly(name, r):
    check(name + ": exit 0 with farewell and TIMBRIX.INI",
          r.code == 0 and r.stdout.rstrip().endswith(FAREWELL) and r.ini and r.ini.startswith("[TIMBRIX]"), r)


def whole_tone_on(data, channel):
    return len(data) == 67 and data[:7] == bytes([0xF0, 0x41, 0x35, channel - 1, 0x21, 0x20, 0x01]) and \
        data[-1] == 0xF7 and all(b < 0x80 for b in data[7:66])


def warnings(r):
    return [t for t in r.trace if t.startswith("C(ancel)")]


# Q straight after start-up: no warning, settings written.
r = run("key q")
quits_cleanly("Q at once", r)
check("Q at once: no warning, nothing but start-up MIDI", r.trace == ["main menu ready", "press 7"]
      and r.midi == STARTUP_NOTES_OFF, r)

# No display and no headless presenter: the display is unsuitable, exit code 0,
# and the settings file is not written.
r = run("key q", no_display=True)
check("no display: message and exit 0",
      r.code == 0 and "TIMBRIX needs a VGA or compatible graphics device!" in r.stdout and r.ini is None
      and "TIMBRIX loading..." not in r.stdout, r)

# Without a mouse the key that leaves the message is the first command.
r = run("key q", mouse=False)
quits_cleanly("no mouse", r)
out = r.stdout
check("no mouse: message, then graphics", "No MOUSE driver found! Mouse support disabled.\nPress any key to continue..."
      in out and out.index("Press any key") < out.index("TIMBRIX loading..."), r)
check("no mouse: the waiting key quits", r.trace == ["main menu ready", "press 7"], r)

# The window's close button: QUIT without a warning when nothing is unsaved.
r = run("close")
quits_cleanly("close button", r)
check("close button: taken as QUIT", r.trace == ["main menu ready", "close request", "press 7"], r)

# Closing the window while another screen is open: that screen carries on, and
# the main menu quits when it is back.
r = run("key i\nclose\nkey Enter")
quits_cleanly("close in a screen", r)
check("close in a screen: QUIT after the screen ends",
      r.trace == ["main menu ready", "press 6", "help info", "close request", "press 7"], r)

# Full help from F1, H, h and a left click on HELP / INFOS; the information page
# alone from I, i and a right click.
# The full sequence is left with Esc (straight to the information page), the
# information page with Enter.
full, info = ["key Esc", "key Enter"], ["key Enter"]
r = run("\n".join(["key F1", *full, "key H", *full, "key h", *full, "click 175 415 left", *full,
                   "key I", *info, "key i", *info, "click 75 395 right", *info, "key q"]))
quits_cleanly("help", r)
helps = [t for t in r.trace if t.startswith("help")]
check("help: full for F1/H/h/left, information for I/i/right",
      helps == ["help full"] * 4 + ["help info"] * 3, r, str(helps))

# Nothing happens for both buttons, clicks off the buttons, space, and keys
# without a meaning (a typed 1 is not F1; F2 and + are no commands).
r = run("\n".join(["click 475 415 both", "click 20 20 left", "click 320 240 right", "click 315 205 left",
                   "click 600 371 left", "key Space", "key x", "key 1", "key F2", "key +", "key Enter", "key Esc",
                   "key q"]))
quits_cleanly("no-ops", r)
check("no-ops: no action ran before Q", r.trace == ["main menu ready", "press 7"], r)
check("no-ops: channel unchanged", "C:1\r\n" in (r.ini or ""), r)

# The MIDI channel: M at 16 gives 1, a right click at 1 gives 16, a left click one up;
# each change first sends all notes off on all channels, twice.
r = run("key m\nkey q", args=["-C16"])
quits_cleanly("M at 16", r)
check("M at 16: channel 1 saved", "C:1\r\n" in (r.ini or ""), r, repr(r.ini))
check("M at 16: 32 all-notes-off, nothing else",
      r.midi == STARTUP_NOTES_OFF * 2, r, r.midi.hex())
r = run("click 445 345 right\nkey q")
check("right click at 1: channel 16 saved", r.code == 0 and "C:16\r\n" in (r.ini or ""), r, repr(r.ini))
r = run("click 445 345 left\nclick 590 365 left\nkey q")
check("two left clicks at 1: channel 3 saved", r.code == 0 and "C:3\r\n" in (r.ini or ""), r, repr(r.ini))

# NEW TONE sends the cleared whole tone on the current channel, and after a
# channel change on the new one.
r = run("key n\nkey Enter\nkey m\nkey n\nkey Enter\nkey q")
quits_cleanly("NEW TONE", r)
rest = r.midi[len(STARTUP_NOTES_OFF):]
check("NEW TONE: whole tone on 1, notes off, whole tone on 2",
      r.midi.startswith(STARTUP_NOTES_OFF) and len(rest) == 67 + 96 + 67 and whole_tone_on(rest[:67], 1)
      and rest[67:163] == STARTUP_NOTES_OFF and whole_tone_on(rest[163:], 2)
      and rest[7:66] == rest[170:229], r, rest.hex())
check("NEW TONE: opens the Edit Tone screen without a warning",
      r.trace.count("edit tone") == 2 and not warnings(r), r)

# NO MIDI mode: NEW TONE clears and edits but sends nothing; GET TONE does nothing.
r = run("key Space\nkey n\nkey Enter\nkey g\nkey q", args=["-N"])
quits_cleanly("NO MIDI", r)
check("NO MIDI: nothing sent at all", r.midi == b"", r, r.midi.hex())
check("NO MIDI: NEW TONE edits, GET TONE fetches nothing",
      "edit tone" in r.trace and "press 4" in r.trace and "get tone" not in r.trace, r)

# After an edit QUIT and NEW TONE warn; X and C cancel them. A second visit to
# the Edit Tone screen without edits keeps the tone unsaved, so QUIT still warns.
r = run("key e\nkey Up\nkey Enter\nkey q\nkey x\nkey n\nkey c\nkey e\nkey Enter\nkey q\nkey q")
quits_cleanly("warnings", r)
check("warnings: QUIT, NEW, QUIT asked; the cancelled NEW sent no tone",
      warnings(r) == ["C(ancel), S(ave), Q(uit)", "C(ancel), S(ave), N(ew Tone)", "C(ancel), S(ave), Q(uit)"]
      and r.trace.count("edit tone") == 2 and b"\xf0\x41\x35" not in r.midi, r)

# The remaining actions with an unmodified tone go straight to their screens (x
# ends the utility's wait for a dump).
OPENED = ["main menu ready", "save tone dialog a", "load tone browser", "edit tone", "get tone"]
r = run("key s\nkey Esc\nkey l\nkey Esc\nkey e\nkey Enter\nkey g\nkey x\nkey q")
quits_cleanly("other actions", r)
check("other actions: save dialog a, load browser, edit, get; no warning",
      [t for t in r.trace if t in OPENED] == OPENED and not warnings(r), r)

finish()
print("all passed")
