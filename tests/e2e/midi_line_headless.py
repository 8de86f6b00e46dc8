# The main menu's MIDI line and the connection check,
# headless on the virtual clock with the MPU-401's cable going to files: the line of
# a cable without a host port, the menu otherwise as docs/images/main-menu.png shows
# it, and T in NO MIDI mode and on a silent cable. Host ports and a synthesizer that
# sends: follow_synth_jack.sh.
import os
import subprocess
import sys

sys.dont_write_bytecode = True
LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib")
sys.path.insert(0, LIB)
import timbrix_e2e  # noqa: E402
from timbrix_e2e import STARTUP_NOTES_OFF, check, finish, run_timbrix, with_snapshots_in, scratch_dir  # noqa: E402

MENU_PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "images", "main-menu.png")
LOOP_TEST = bytes([0xF0, 0x7D]) + b"TIMBRIX" + bytes([0xF7])


def run(script, args=(), received=None):
    """timbrix on the script; received: bytes waiting in the cable's input file."""
    work = scratch_dir("timbrix-midi-line-")
    os.mkdir(os.path.join(work, "SYX"))
    script, snaps = with_snapshots_in(work, script)
    inp = os.path.join(work, "midi.in")
    open(inp, "wb").write(received or b"")
    machine = "mpu401 midi=file:%s,%s" % (os.path.join(work, "midi.out"), inp)
    r = run_timbrix(work, script, ("-PSYX/", *args), trace=True, env_extra={"JXP_MACHINE": machine})
    r.trace = [line[7:] for line in r.stderr.splitlines() if line.startswith("trace: ")]
    r.snaps, r.work = snaps, work
    return r


def same_picture(a, b):
    return subprocess.run(["/usr/bin/python3", os.path.join(LIB, "menu_diff.py"), a, b, "--same"]).returncode == 0


# A cable to files has no host port: "NO MIDI", and the menu is the one of the README.
r = run("wait 1500\nsnap menu\nkey q")
check("file cable: NO MIDI line", r.code == 0 and "midi line NO MIDI" in r.trace, r.trace)
check("file cable: the menu picture of the README", same_picture(MENU_PICTURE, r.snaps["menu"]))

# NO MIDI mode: T shows the check's panel, sends nothing and the menu comes back.
r = run("key Space\nwait 1500\nkey T\nwait 500\nsnap check\nkey x\nwait 500\nsnap menu\nkey q", args=["-N"])
check("NO MIDI: T opens the check and nothing is sent",
      r.code == 0 and "connection check" in r.trace and r.midi == b"" and
      not any(t.startswith("check tone") for t in r.trace), r.trace)
check("NO MIDI: the menu is back as it was", same_picture(MENU_PICTURE, r.snaps["menu"]))

# A silent cable: the check sends its test message (nothing else), listens 15 s and
# finds nothing; bytes that were waiting before it began do not count. Esc ends the
# listening early.
r = run("wait 1500\nkey T\nwait 16000\nsnap nothing\nkey x\nwait 500\nkey q", received=bytes([0xC0, 1]))
check("silent cable: nothing found after 15 s",
      "check tone 0 channel 0 program 0 garbled 0 loop 0 anything 0" in r.trace, r.trace)
check("silent cable: only the test message sent", r.midi == STARTUP_NOTES_OFF + LOOP_TEST, r.midi.hex())
r = run("key T\nwait 3000\nkey Esc\nwait 1000\nkey x\nwait 500\nkey q")
check("Esc ends the listening", r.code == 0 and "check tone 0 channel 0 program 0 garbled 0 loop 0 anything 0"
      in r.trace, r.trace)

finish()
