# The installed timbrix (a copy of tests/installed), headless on the virtual clock,
# started as the desktop menu starts it (--xdg, in the home folder): TIMBRIX.INI
# goes to $XDG_CONFIG_HOME/timbrix/ and the tone folder SYX/ with the sample tone
# (from share/timbrix/) to $XDG_DATA_HOME/timbrix/, with the usual defaults when
# those are unset, empty or relative, and nothing into the current folder; the
# settings are read from there at the next start; the information page names both
# places in its free space. Started without the switch in a folder, it keeps to
# that folder as ever and its information page is the one of docs/images.
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, read_png, scratch_dir  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(TOP, "build"))
SOUND = open(os.path.join(TOP, "data", "TIMBRIX.SYX"), "rb").read()
INFO_PICTURE = read_png(os.path.join(TOP, "docs", "images", "help-info.png"))[0]
# The information page's free space, between the logo and the footer.
FREE_TOP, FREE_BOTTOM = 130, 430

tmp = scratch_dir("timbrix-user-folders-")
inst = os.path.join(tmp, "inst")
shutil.copytree(os.path.join(BUILD, "tests", "installed"), inst)
TIMBRIX = os.path.join(inst, "bin", "timbrix")


def start(name, cwd, args=(), env_extra=None):
    """timbrix in cwd with HOME = tmp/NAME/home (made): I for the information page
    (snapped), Enter, QUIT. (exit code, stdout, the page's rows)."""
    home = os.path.join(tmp, name, "home")
    os.makedirs(home, exist_ok=True)
    os.makedirs(cwd, exist_ok=True)
    script, snap = os.path.join(tmp, name, "script.txt"), os.path.join(tmp, name, "info.png")
    with open(script, "w") as f:
        f.write("wait 1500\nkey i\nwait 600\nsnap %s\nkey Enter\nwait 600\nkey q\n" % snap)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=script, JXP_SCRIPT_IDLE_EXIT="3000",
               JXP_MACHINE="mpu401 midi=file:" + os.path.join(tmp, name, "midi.out"))
    env.update(env_extra or {})
    p = subprocess.run([TIMBRIX, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    rows = read_png(snap)[0] if os.path.exists(snap) else []
    return p.returncode, p.stdout.decode(errors="replace"), rows


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)


def changed_rows(rows):
    return [y for y, (a, b) in enumerate(zip(rows, INFO_PICTURE)) if a != b] if len(rows) == len(INFO_PICTURE) \
        else None


# name, XDG variables, where TIMBRIX.INI and the tone folder go (relative to tmp/NAME).
cases = [
    ("defaults", {}, "home/.config/timbrix", "home/.local/share/timbrix"),
    ("set", {"XDG_CONFIG_HOME": "@/cfg/deep", "XDG_DATA_HOME": "@/data/deep/"}, "cfg/deep/timbrix",
     "data/deep/timbrix"),
    ("empty-or-relative", {"XDG_CONFIG_HOME": "", "XDG_DATA_HOME": "relative/data"}, "home/.config/timbrix",
     "home/.local/share/timbrix"),
]
for name, xdg, config, data in cases:
    base = os.path.join(tmp, name)
    env = {k: v.replace("@", base) for k, v in xdg.items()}
    home = os.path.join(base, "home")
    code, out, rows = start(name, home, ["-C5", "--xdg"], env)
    check("%s: the menu's start ends well" % name, code == 0, out[-300:])
    ini = os.path.join(base, config, "TIMBRIX.INI")
    tone = os.path.join(base, data, "SYX", "TIMBRIX.SYX")
    check("%s: TIMBRIX.INI in %s, with the switch's channel" % (name, config),
          os.path.exists(ini) and b"C:5\r\n" in open(ini, "rb").read())
    check("%s: the sample tone in %s/SYX" % (name, data), os.path.exists(tone) and open(tone, "rb").read() == SOUND)
    expected = sorted(os.path.relpath(p, base) for p in (ini, tone))
    check("%s: nothing else anywhere, nothing in the current folder" % name,
          sorted(os.path.join(os.path.relpath(d, base), f) for d, _, fs in os.walk(base) for f in fs
                 if os.path.relpath(d, base) != ".") == expected, files_under(base))
    changed = changed_rows(rows)
    check("%s: the information page says more, in its free space only" % name,
          changed and FREE_TOP <= min(changed) and max(changed) <= FREE_BOTTOM, changed and (min(changed), max(changed)))

# The next start reads the settings from the configuration folder: the channel is
# the one saved, and it is written back so.
base = os.path.join(tmp, "defaults")
code, out, _ = start("defaults", os.path.join(base, "home"), ["--xdg"])
check("the next start reads TIMBRIX.INI from the configuration folder",
      code == 0 and "JX-8P MIDI Channel  : 5" in out and
      b"C:5\r\n" in open(os.path.join(base, "home/.config/timbrix/TIMBRIX.INI"), "rb").read(), out[-300:])

# From a terminal in a folder: everything there, as ever.
base = os.path.join(tmp, "terminal")
code, out, rows = start("terminal", os.path.join(base, "work"))
check("without the switch TIMBRIX.INI and SYX/ stay in the current folder, the home folder as it was",
      code == 0 and files_under(os.path.join(base, "work")) == ["SYX/TIMBRIX.SYX", "TIMBRIX.INI"] and
      files_under(os.path.join(base, "home")) == [], files_under(base))
check("... and the information page is the picture of docs/images", rows == INFO_PICTURE)

finish()
