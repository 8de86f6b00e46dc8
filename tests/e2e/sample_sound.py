# The sound help page 4 suggests loading, data/TIMBRIX.SYX: made again by
# scripts/make-timbrix-sound.sh it comes out byte for byte the same; it is installed
# in share/timbrix/ (not beside the program in bin/); the installed editor, started
# where no tone folder exists,
# makes the folder with the sound in it, so that LOAD TONE lists it at once and
# loading it sends it; an existing folder, empty or not, is left as it was.
import filecmp
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, messages, scratch_dir  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(TOP, "build"))
SOUND = os.path.join(TOP, "data", "TIMBRIX.SYX")
# LOAD TONE, L on the first name, back to the main menu, QUIT.
LOAD_FIRST = "wait 1500\nkey l\nwait 800\nkey L\nwait 800\nkey Enter\nwait 800\nkey q\n"

tmp = scratch_dir("timbrix-sample-")
sound = open(SOUND, "rb").read()

made = os.path.join(tmp, "made.syx")
r = subprocess.run(["bash", os.path.join(TOP, "scripts", "make-timbrix-sound.sh"), "--program",
                    os.path.join(BUILD, "timbrix"), made], capture_output=True, timeout=300)
check("the scripted run of the editor makes the committed sound again",
      r.returncode == 0 and open(made, "rb").read() == sound, r.stderr[-300:])

# The build installs into tests/installed (target tests_installed); the test runs a
# copy of that, whatever the editor writes beside itself staying in its own folder.
inst = os.path.join(tmp, "inst")
shutil.copytree(os.path.join(BUILD, "tests", "installed"), inst)
installed = os.path.join(inst, "share", "timbrix", "TIMBRIX.SYX")
check("installed in share/timbrix/", os.path.exists(installed) and open(installed, "rb").read() == sound)
check("... and not in bin/", not os.path.exists(os.path.join(inst, "bin", "TIMBRIX.SYX")))


def start(name, prepare):
    """The installed editor in a scratch directory of its own, prepared by prepare(work):
    (exit code, MIDI bytes sent, the names in SYX afterwards or None)."""
    work = os.path.join(tmp, name)
    os.mkdir(work)
    prepare(work)
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write(LOAD_FIRST)
    midi = os.path.join(work, "midi.out")
    env = dict(os.environ, JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=os.path.join(work, "script.txt"),
               JXP_SCRIPT_IDLE_EXIT="3000", JXP_MACHINE="mpu401 midi=file:" + midi)
    p = subprocess.run([os.path.join(inst, "bin", "timbrix")], cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=120)
    folder = os.path.join(work, "SYX")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else None
    return p.returncode, open(midi, "rb").read() if os.path.exists(midi) else b"", names, folder


code, midi, names, folder = start("fresh", lambda work: None)
check("a fresh start makes SYX with the sound in it", code == 0 and names == ["TIMBRIX.SYX"], (code, names))
check("... byte for byte", names and filecmp.cmp(os.path.join(folder, "TIMBRIX.SYX"), SOUND, shallow=False))
check("... and LOAD TONE lists and sends it", sound[:67] in messages(midi), midi[-120:])


def other_tone(work):
    os.mkdir(os.path.join(work, "SYX"))
    with open(os.path.join(work, "SYX", "MINE.syx"), "wb") as f:
        f.write(sound)


for name, prepare, folder, expected in [
    ("empty", lambda work: os.mkdir(os.path.join(work, "SYX")), "SYX", []),
    ("with a tone", other_tone, "SYX", ["MINE.syx"]),
    ("in other letters", lambda work: os.mkdir(os.path.join(work, "syx")), "syx", []),
]:
    code, _, _, _ = start(name.replace(" ", "-"), prepare)
    work = os.path.join(tmp, name.replace(" ", "-"))
    check("an existing folder %s is left as it was" % name,
          code == 0 and sorted(os.listdir(work)) == sorted([folder, "script.txt", "midi.out", "TIMBRIX.INI"])
          and sorted(os.listdir(os.path.join(work, folder))) == expected, (code, os.listdir(work)))

finish()
