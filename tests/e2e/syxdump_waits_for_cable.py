# syxdump without JXP_MACHINE on a private JACK server (no ALSA sequencer, no
# hardware port: its own virtual ports SYXDUMP:in/out) sending the factory bank,
# on a real terminal (a pseudo-terminal): it says in one line that it waits for a
# connection and sends nothing; a key ends the wait with exit code 1; and when a
# peer (python3-rtmidi, tests/e2e/lib/jx8p_peer.py) is connected to its port while
# it waits, the bank arrives there whole.
import os
import pty
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../vjx8p/lib"))
from vjx8p_live import FACTORY_BANK, JackServer, ports, temp_dir, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from terminal_output import read_for  # noqa: E402

PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib", "jx8p_peer.py")

BUILD = os.environ.get("TIMBRIX_BUILD_DIR", "build")
WAITING = b"Waiting for a connection to SYXDUMP:in/out (JACK) - press any key to quit"
failures = []


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else " " + repr(detail)))
    if not condition:
        failures.append(name)




def start_utility(work, syxdump, env):
    """syxdump BANK.SYX on a pseudo-terminal of its own: (pid, master)."""
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execve("/usr/bin/timeout", ["timeout", "--foreground", "60", syxdump, "bank.syx"], env)
    return pid, master


def exit_code(pid):
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


tmp = temp_dir("syxdump-waits-")
# Synchronous: a peer late for its cycle on a loaded machine would lose that cycle's
# messages, and the bank would arrive short though the utility sent it whole.
jack = JackServer(tmp, sync=True)
dump = None
try:
    jack.start()
    os.mkdir(os.path.join(tmp, "bin"))
    syxdump = os.path.join(tmp, "bin", "syxdump")
    shutil.copy(os.path.join(BUILD, "syxdump"), syxdump)
    shutil.copy(FACTORY_BANK, os.path.join(tmp, "BANK.SYX"))
    subprocess.run(["timeout", "30", syxdump], env=dict(os.environ, JXP_MACHINE="none"), cwd=tmp,
                   capture_output=True)   # writes syxdump.ini
    env = dict(os.environ)
    env.pop("JXP_MACHINE", None)

    # Nobody connects: one waiting line, nothing sent, a key ends it.
    pid, master = start_utility(tmp, syxdump, env)
    out = read_for(master, 20, WAITING)
    check("the utility says what its cable waits for", WAITING in out, out)
    out += read_for(master, 1.5, b"Sending")
    check("it sends nothing while it waits", b"Sending" not in out, out)
    os.write(master, b"x")
    out += read_for(master, 10, b"Nothing transferred")
    code = exit_code(pid)
    check("a key ends the wait with exit code 1", code == 1 and b"Nothing transferred" in out, (code, out))
    check("in one line", out.count(b"Waiting") == 1, out)
    os.close(master)

    # A peer is connected while it waits: the bank arrives whole.
    dump_file = os.path.join(tmp, "dump.txt")
    commands, ready = os.path.join(tmp, "peer-commands"), os.path.join(tmp, "peer-ready")
    os.mkdir(commands)
    dump = subprocess.Popen(["/usr/bin/python3", PEER, "waits-dump", commands, FACTORY_BANK, dump_file, ready],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: os.path.exists(ready) and "waits-dump-in:in" in ports(), 20, "the peer's port")
    pid, master = start_utility(tmp, syxdump, env)
    out = read_for(master, 20, WAITING)
    check("it waits again", WAITING in out, out)
    wait_for(lambda: "SYXDUMP:out" in ports(), 10, "the utility's port")
    subprocess.run(["timeout", "10", "jack_connect", "SYXDUMP:out", "waits-dump-in:in"], check=True)
    out += read_for(master, 30, b"Bytes sent:   2496")
    code = exit_code(pid)
    check("once connected it sends the bank, exit code 0", code == 0 and b"Bytes sent:   2496" in out, (code, out))

    def dumped():
        with open(dump_file) as f:   # a message a line, in hex
            lines = f.read().split("\n")[:-1]   # whole lines only
        return bytes.fromhex(" ".join(lines))
    with open(FACTORY_BANK, "rb") as f:
        bank = f.read()
    wait_for(lambda: len(dumped()) >= len(bank), 10, "the bank at the peer")
    check("the bank arrived byte for byte", dumped() == bank, dumped().hex())
    os.close(master)
finally:
    if dump:
        dump.terminate()
        dump.wait(10)
    jack.stop()
    shutil.rmtree(tmp, ignore_errors=True)
if failures:
    sys.exit(1)
