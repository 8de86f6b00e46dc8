# The manual pages docs/man/*.1 against the programs they describe and the README:
# they format without a warning; every option a program takes (its usage text as
# the real program prints it, and the options its command-line code compares
# with) is under OPTIONS; every environment variable its code reads is under
# ENVIRONMENT; what the README lists (the editor's switches and environment, the
# utility's settings keys) is there too; every exit code the README and docs name
# for the program is under EXIT STATUS.
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(TOP, "build"))
README = open(os.path.join(TOP, "README.md")).read()


def read(*parts):
    return open(os.path.join(TOP, *parts)).read()


def sources(*folders):
    text = ""
    for folder in folders:
        for d, _, files in os.walk(os.path.join(TOP, folder)):
            text += "".join(read(d, f) for f in sorted(files) if f.endswith((".cpp", ".h")))
    return text


def environment_read(code):
    """The variables the code reads: getenv and hasEnvironment calls, and the
    program's own JXP_ names wherever they are spelt."""
    return set(re.findall(r'(?:getenv|hasEnvironment)\("([A-Z_]+)"\)', code)) | set(re.findall(r'"(JXP_[A-Z_]+)', code))


def between(text, start, end):
    return text[text.index(start):text.index(end, text.index(start))]


def sections(page):
    """The page as formatted text (no hyphenation, long lines), by section heading."""
    r = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou", "-rHY=0", "-rLL=300n", "-ww",
                        os.path.join(TOP, "docs", "man", page + ".1")], capture_output=True, text=True, timeout=60)
    check("%s(1) formats without a warning" % page, r.returncode == 0 and not r.stderr, r.stderr[:300])
    found, name = {}, None
    for line in r.stdout.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            name = line
            found[name] = ""
        elif name:
            found[name] += line + "\n"
    return found


def usage_of(command, env_extra=None):
    env = dict(os.environ, JXP_VIDEO="headless", JXP_MACHINE="none", **(env_extra or {}))
    r = subprocess.run(command, capture_output=True, text=True, env=env, stdin=subprocess.DEVNULL, timeout=60)
    return r.stdout + r.stderr


def has_all(name, wanted, text):
    print("     looked for:", " ".join(sorted(wanted)))
    missing = sorted(w for w in wanted if not re.search(r"(?<![\w-])" + re.escape(w) + r"(?![\w-])", text))
    check(name, wanted and not missing, missing or "nothing to look for")


def exit_codes(text):
    return set(re.findall(r"exit(?:s)? (?:with )?code (\d+)", text))


def items(section):
    return set(re.findall(r"^\s+(\d+)\s", section, re.M))


# timbrix: its usage text, the switches its command line takes, --xdg.
page = sections("timbrix")
usage = usage_of([os.path.join(BUILD, "timbrix"), "-?"])
from_usage = set(re.findall(r"(?<![\w-])(-[A-Z?])", between(usage, "Usage:", "default settings")))
from_code = {"-" + c for c in re.findall(r"letter == '([A-Z])'", read("editor", "frame", "settings.cpp"))}
switch = re.findall(r'userFoldersSwitch\[\] = "(--[a-z]+)"', read("editor", "frame", "user_folders.cpp"))
check("timbrix: the usage text names every switch the code takes", from_code <= from_usage, from_code - from_usage)
has_all("timbrix(1) OPTIONS: every switch", from_usage | from_code | set(switch), page.get("OPTIONS", ""))
has_all("timbrix(1) OPTIONS: the README's switches", set(re.findall(r"^\| `(-[A-Z])", README, re.M)),
        page.get("OPTIONS", ""))
has_all("timbrix(1) ENVIRONMENT: every variable the editor reads", environment_read(sources("editor", "platform")),
        page.get("ENVIRONMENT", ""))
has_all("timbrix(1) ENVIRONMENT: the README's table",
        set(re.findall(r"^\| `([A-Z_]+)`", between(README, "### Environment", "## SYXDUMP"), re.M)),
        page.get("ENVIRONMENT", ""))
has_all("timbrix(1) FILES", {"TIMBRIX.INI", "SYX/", "/usr/share/timbrix/TIMBRIX.SYX"}, page.get("FILES", ""))
codes = exit_codes(between(README, "# TIMBRIX and SYXDUMP", "## SYXDUMP") + read("docs", "scripting.md"))
check("timbrix(1) EXIT STATUS: every code the README and docs name", codes and codes <= items(page.get("EXIT STATUS", "")),
      (codes, items(page.get("EXIT STATUS", ""))))

# syxdump: the options its code compares with, its usage line.
page = sections("syxdump")
code = read("dumputil", "utility_main.cpp")
options = set(re.findall(r'strcmp\(argument, "(-[^"]+)"\)', code))
usage = next((line.strip() for line in usage_of([os.path.join(BUILD, "syxdump"), "-h"]).splitlines()
              if line.startswith("Usage:")), "")
has_all("syxdump(1) OPTIONS: every option", options, page.get("OPTIONS", ""))
check("syxdump(1) quotes the usage line the program prints", usage and usage in page.get("OPTIONS", ""), usage)
has_all("syxdump(1) ENVIRONMENT: every variable the utility reads",
        environment_read(sources("dumputil", "platform/machine", "platform/host")), page.get("ENVIRONMENT", ""))
has_all("syxdump(1) FILES: the README's settings keys",
        set(re.findall(r"^\| ([A-Z][A-Za-z0-9]+) \|", between(README, "**Settings**", "**Exit codes:**"), re.M)) - {"Key"},
        page.get("FILES", ""))
codes = exit_codes(between(README, "## SYXDUMP", "## Installing")) | set(
    re.findall(r"(\d) [a-z]", between(README, "**Exit codes:**", "Progress lines")))
check("syxdump(1) EXIT STATUS: every code the README names", codes and codes <= items(page.get("EXIT STATUS", "")),
      (codes, items(page.get("EXIT STATUS", ""))))

# vjx8p: its usage text and the options its code compares with.
page = sections("vjx8p")
usage = usage_of([os.path.join(BUILD, "vjx8p", "vjx8p"), "--help"])
from_usage = set(re.findall(r"(--[a-z][a-z-]*)", usage))
from_code = set(re.findall(r'"(--[a-z][a-z-]*)"', read("vjx8p", "options.cpp")))
check("vjx8p: the usage text names every option the code takes", from_code and from_code == from_usage,
      from_code ^ from_usage)
has_all("vjx8p(1) OPTIONS: every option", from_code | from_usage, page.get("OPTIONS", ""))
has_all("vjx8p(1) ENVIRONMENT: every variable it reads", environment_read(sources("vjx8p")) | {"JACK_DEFAULT_SERVER"},
        page.get("ENVIRONMENT", ""))
codes = exit_codes(read("docs", "vjx8p.md"))
check("vjx8p(1) EXIT STATUS: every code docs/vjx8p.md names", codes and codes <= items(page.get("EXIT STATUS", "")),
      (codes, items(page.get("EXIT STATUS", ""))))

finish()
