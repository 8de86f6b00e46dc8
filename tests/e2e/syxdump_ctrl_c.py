# syxdump on a real terminal (a pseudo-terminal): Ctrl-C typed while it waits for a
# dump does nothing, any other key then ends the wait.
import os
import pty
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from terminal_output import read_for  # noqa: E402

BUILD = os.environ.get("TIMBRIX_BUILD_DIR", "build")
tmp = tempfile.mkdtemp(prefix="syxdump-ctrlc-")
failures = []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else " " + repr(detail)))
    if not condition:
        failures.append(name)




try:
    os.mkdir(os.path.join(tmp, "bin"))
    syxdump = os.path.join(tmp, "bin", "syxdump")
    shutil.copy(os.path.join(BUILD, "syxdump"), syxdump)
    open(os.path.join(tmp, "in.bin"), "wb").close()
    env = dict(os.environ, JXP_MACHINE="mpu401 midi=file:%s/out.bin,%s/in.bin" % (tmp, tmp))
    subprocess.run(["timeout", "30", syxdump], env=env, cwd=tmp, capture_output=True)   # writes syxdump.ini
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(tmp)
        os.execve("/usr/bin/timeout", ["timeout", "--foreground", "30", syxdump, "waiting"], env)
    out = read_for(master, 10, b"press any key")
    check("the utility waits for a dump", b"press any key" in out, out)
    os.write(master, b"\x03")
    out = read_for(master, 1.5, b"Received")
    check("Ctrl-C does not end the wait", b"Received" not in out and os.waitpid(pid, os.WNOHANG) == (0, 0), out)
    os.write(master, b"x")
    out = read_for(master, 10, b"No data to put in file!")
    check("another key then ends it", b"No data to put in file!" in out, out)
    _, status = os.waitpid(pid, 0)
    check("exit code 0", os.waitstatus_to_exitcode(status) == 0, status)
finally:
    shutil.rmtree(tmp, ignore_errors=True)
if failures:
    sys.exit(1)
