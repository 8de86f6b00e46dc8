"""scripts/run.sh, the README's first step, builds every program the README runs
from build/ (outside build/tests/, which the tests' build makes), and the program
it starts: each is where a target of its name lands (an add_executable in the
CMakeLists.txt of its folder), and run.sh's --target list names that target."""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import readme_commands  # noqa: E402

TOP = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read(*path):
    with open(os.path.join(TOP, *path)) as f:
        return f.read()


run_sh = read("scripts", "run.sh")
targets = re.search(r"--target ([^\n]*)", run_sh)
started = re.search(r'^exec "\$top/(build/[^"]+)"', run_sh, re.M)
if not targets or not started:
    sys.exit("FAIL scripts/run.sh no longer builds with --target and starts a program from build/")
targets = targets.group(1).split()

programs = {started.group(1): "scripts/run.sh starts it"}
for command in readme_commands.commands(read("README.md")):
    program = readme_commands.program(command)
    if program and program.startswith("./"):
        program = program[2:]
    if program and program.startswith("build/") and not program.endswith("/") and \
            not program.startswith("build/tests/"):
        programs.setdefault(program, "README: " + command)

failures = []
for program, where in sorted(programs.items()):
    folder, name = os.path.split(program[len("build/"):])
    cmake = os.path.join(TOP, folder, "CMakeLists.txt")
    declared = os.path.exists(cmake) and re.search(r"add_executable\(%s\s" % re.escape(name), open(cmake).read())
    if not declared:
        failures.append("%s (%s): no target %s in %s" % (program, where, name, os.path.relpath(cmake, TOP)))
    elif name not in targets:
        failures.append("%s (%s): scripts/run.sh does not build %s" % (program, where, name))
    else:
        print("ok   %s is built by scripts/run.sh" % program)
if failures:
    print("FAIL " + "\nFAIL ".join(failures))
    sys.exit(1)
