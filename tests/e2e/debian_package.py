# The Debian package as CPack makes it, from the install the build made into
# tests/installed (so that nothing is built or installed into the tree under
# test): its name, control fields and dependencies, its files in the layout of the
# system (programs in /usr/bin, the sample tone in /usr/share/timbrix, manual
# pages, menu entry, icons, documentation with every picture the README shows),
# the menu entry valid; then the package's own timbrix, unpacked into the scratch
# folder, started by the menu entry's command in the home folder, keeps its files
# in the XDG folders, the sample tone copied from the package's share/timbrix.
import glob
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, scratch_dir  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(TOP, "build"))
for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate"):
    if not shutil.which(tool):
        print("SKIP: %s not installed" % tool)
        sys.exit(77)

VERSION = re.search(r"project\(timbrix .*VERSION ([0-9.]+)\)", open(os.path.join(TOP, "CMakeLists.txt")).read())[1]
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
SOUND = open(os.path.join(TOP, "data", "TIMBRIX.SYX"), "rb").read()


def run(*command, **kw):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kw)


tmp = scratch_dir("timbrix-deb-")
config = os.path.join(tmp, "config.cmake")
with open(config, "w") as f:
    f.write('include("%s/CPackConfig.cmake")\n' % BUILD)
    f.write('set(CPACK_INSTALL_CMAKE_PROJECTS "")\n')
    f.write('set(CPACK_INSTALLED_DIRECTORIES "%s/tests/installed;/usr")\n' % BUILD)
    f.write('set(CPACK_PACKAGE_DIRECTORY "%s")\n' % tmp)
r = run("cpack", "--config", config, cwd=tmp)
debs = glob.glob(os.path.join(tmp, "*.deb"))
check("cpack makes one package", r.returncode == 0 and len(debs) == 1, r.stdout[-400:] + r.stderr[-400:])
if not debs:
    finish()
deb = debs[0]
check("named timbrix_VERSION_ARCH.deb", os.path.basename(deb) == "timbrix_%s_%s.deb" % (VERSION, ARCH), deb)


def field(name):
    return run("dpkg-deb", "-f", deb, name).stdout.strip()


check("Package, Version, Architecture", (field("Package"), field("Version"), field("Architecture")) ==
      ("timbrix", VERSION, ARCH))
depends = [alternative.split()[0] for item in field("Depends").split(",") for alternative in item.split("|")]
for needed in ("libsdl2-2.0-0", "libjack-jackd2-0", "libasound2", "libpng16-16", "hershey-fonts-data"):
    check("depends on " + needed, needed in depends, depends)
check("recommends the console font", "console-setup-linux" in field("Recommends"))

listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
files = sorted(line.split()[5][2:] for line in listing if not line.startswith("d"))
pictures = sorted(set(re.findall(r"\(docs/images/([\w.-]+\.png)\)", open(os.path.join(TOP, "README.md")).read())))
doc = "usr/share/doc/timbrix/"
shown = [f for f in files if f.startswith(doc + "docs/images/")]
check("every picture the README shows is in the documentation",
      all(doc + "docs/images/" + p in shown for p in pictures), [p for p in pictures if doc + "docs/images/" + p not in shown])
expected = sorted(["usr/bin/timbrix", "usr/bin/syxdump", "usr/bin/vjx8p", "usr/share/timbrix/TIMBRIX.SYX",
                   "usr/share/applications/timbrix.desktop"] +
                  ["usr/share/icons/hicolor/%sx%s/apps/timbrix.png" % (s, s) for s in (48, 128, 256)] +
                  ["usr/share/man/man1/%s.1.gz" % p for p in ("timbrix", "syxdump", "vjx8p")] +
                  [doc + "README.md"] + [doc + "docs/" + m for m in sorted(os.listdir(os.path.join(TOP, "docs")))
                                         if m.endswith(".md")])
check("the files in the system's layout, nothing else",
      [f for f in files if f not in shown] == expected, sorted(set(files) ^ set(expected) - set(shown)))

root = os.path.join(tmp, "root")
r = run("dpkg-deb", "-x", deb, root)
for page in ("timbrix", "syxdump", "vjx8p"):
    packed = os.path.join(root, "usr/share/man/man1/%s.1.gz" % page)
    check("manual page %s(1) is docs/man/%s.1" % (page, page), os.path.exists(packed) and
          gzip.open(packed).read() == open(os.path.join(TOP, "docs/man/%s.1" % page), "rb").read())

desktop = os.path.join(root, "usr/share/applications/timbrix.desktop")
r = run("desktop-file-validate", desktop)
check("the menu entry is valid", r.returncode == 0 and not r.stdout.strip(), r.stdout + r.stderr)
entry = dict(line.split("=", 1) for line in open(desktop).read().splitlines() if "=" in line)
check("it starts the editor in a window with the user folders",
      (entry.get("Type"), entry.get("Terminal"), entry.get("Exec")) == ("Application", "false", "timbrix --xdg"), entry)
check("its icon is the package's", os.path.exists(
    os.path.join(root, "usr/share/icons/hicolor/256x256/apps", entry.get("Icon", "?") + ".png")))

# The menu's command, with the program as the package has it, in the home folder.
home = os.path.join(tmp, "home")
os.mkdir(home)
command = shlex.split(entry.get("Exec", ""))
script = os.path.join(tmp, "script.txt")
with open(script, "w") as f:
    f.write("wait 1500\nkey q\n")
env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
env.update(HOME=home, JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=script, JXP_SCRIPT_IDLE_EXIT="3000",
           JXP_MACHINE="mpu401 midi=file:" + os.path.join(tmp, "midi.out"))
r = run(os.path.join(root, "usr/bin", command[0]), *command[1:], cwd=home, env=env, stdin=subprocess.DEVNULL)
made = sorted(os.path.relpath(os.path.join(d, f), home) for d, _, fs in os.walk(home) for f in fs)
check("the packaged editor, started from the menu, keeps its files in the XDG folders",
      r.returncode == 0 and made == [".config/timbrix/TIMBRIX.INI", ".local/share/timbrix/SYX/TIMBRIX.SYX"],
      (r.returncode, made, r.stdout[-200:]))
tone = os.path.join(home, ".local/share/timbrix/SYX/TIMBRIX.SYX")
check("... the sample tone from /usr/share/timbrix", os.path.exists(tone) and open(tone, "rb").read() == SOUND)

finish()
