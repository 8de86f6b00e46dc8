# The real timbrix, headless on the virtual clock, saving where the files are not
# plain: a tone file and TIMBRIX.INI that are symbolic links are replaced where
# they point and stay links; temporary files that a killed run left (older than a
# minute) are removed at start, younger ones are not; a missing tone folder is
# created at the first save; a save that still fails names its reason.
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, run_timbrix  # noqa: E402

RANDOM_THEN_SAVE = ("wait 1000\nkey e\nwait 600\nkey r\nwait 600\nkey Enter\nwait 600\n"
                    "key s\nwait 600\nkeys first\nkey Enter\nwait 400\nkey O\nwait 800\n")
QUIT = "key q\n"
LEAVE_SAVE_AND_QUIT = "key Esc\nwait 600\nkey q\nwait 600\nkey q\n"
OLD_TONE = bytes(range(89))
OLD_INI = b"[TIMBRIX]\r\nA:330\r\nC:5\r\nP:syx\\\r\nU:syxdump.exe\r\n"


def write(path, data, age_seconds=0):
    with open(path, "wb") as f:
        f.write(data)
    if age_seconds:
        then = time.time() - age_seconds
        os.utime(path, (then, then))


def read(path):
    with open(path, "rb") as f:
        return f.read()


# ---- links, and what killed runs left behind ----
work = tempfile.mkdtemp(prefix="timbrix-places-")
store, syx = os.path.join(work, "store"), os.path.join(work, "syx")
os.mkdir(store)
os.mkdir(syx)
write(os.path.join(store, "tone.syx"), OLD_TONE)
write(os.path.join(store, "settings.ini"), OLD_INI)
os.symlink("../store/tone.syx", os.path.join(syx, "FIRST.syx"))
os.symlink(os.path.join(store, "settings.ini"), os.path.join(work, "TIMBRIX.INI"))
stale = [os.path.join(work, ".jxptmp-TIMBRIX.INI-a1b2c3"), os.path.join(syx, ".jxptmp-OLD.syx-d4e5f6")]
for path in stale:
    write(path, b"left by a killed run", age_seconds=120)
fresh = os.path.join(syx, ".jxptmp-NOW.syx-g7h8i9")
write(fresh, b"another run writes this")

r = run_timbrix(work, RANDOM_THEN_SAVE + QUIT, trace=True)
check("the run ends with QUIT", r.code == 0, (r.code, r.stderr[-300:]))
check("the tone file is still a link", os.path.islink(os.path.join(syx, "FIRST.syx")))
tone = read(os.path.join(store, "tone.syx"))
check("the file the link points to holds the new tone", len(tone) == 89 and tone != OLD_TONE and tone[3] == 4,
      tone.hex())
check("TIMBRIX.INI is still a link", os.path.islink(os.path.join(work, "TIMBRIX.INI")))
ini = read(os.path.join(store, "settings.ini"))
check("the settings file it points to was written at QUIT", ini.startswith(b"[TIMBRIX]\r\nA:330\r\nC:5\r\n"), ini)
check("temporary files older than a minute are removed at start", not any(os.path.exists(p) for p in stale))
check("a younger temporary file is kept", os.path.exists(fresh))
check("the saves leave no temporary files", sorted(os.listdir(store)) == ["settings.ini", "tone.syx"],
      os.listdir(store))
shutil.rmtree(work, ignore_errors=True)

# ---- a missing tone folder ----
work = tempfile.mkdtemp(prefix="timbrix-places-")
r = run_timbrix(work, RANDOM_THEN_SAVE + QUIT, ["-Ptones"], trace=True)
made = os.path.join(work, "tones", "FIRST.syx")
check("a missing tone folder is created at the first save", r.code == 0 and os.path.isfile(made)
      and len(read(made)) == 89, (r.code, os.listdir(work), r.stderr[-300:]))
r = run_timbrix(work, RANDOM_THEN_SAVE + LEAVE_SAVE_AND_QUIT, ["-Pnone/deeper"], trace=True)
check("a folder two levels deep is not made; the failure names its reason",
      "trace: save failed: No such file or directory" in r.stderr and not os.path.exists(os.path.join(work, "none")),
      r.stderr[-400:])
shutil.rmtree(work, ignore_errors=True)

finish()
