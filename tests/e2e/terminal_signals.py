# The real timbrix on a pseudo-terminal of its own, waiting at its start-up prompt
# with the terminal in raw mode: every signal that ends it (typed Ctrl-C and
# Ctrl-\, SIGHUP and SIGTERM from outside) leaves the terminal's settings, as
# `stty -g` prints them, as they were before it started.
import fcntl
import os
import resource
import signal
import subprocess
import sys
import termios
import time

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import TIMBRIX, check, finish, scratch_dir  # noqa: E402

PROMPT = b"Press a key to continue..."
CTRL_C, CTRL_BACKSLASH = b"\x03", b"\x1c"


def stty(slave):
    return subprocess.run(["stty", "-g"], stdin=slave, capture_output=True, timeout=10, text=True).stdout.strip()


def take_terminal():
    """In the child: the pseudo-terminal becomes its controlling terminal, and no
    core file is written."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def read_until(master, text, seconds):
    seen, end = b"", time.monotonic() + seconds
    while text not in seen and time.monotonic() < end:
        try:
            seen += os.read(master, 4096)
        except BlockingIOError:
            time.sleep(0.02)
        except OSError:   # the other side is gone
            break
    return seen


def end_at_prompt(signo, typed):
    """Starts timbrix at its prompt, ends it with signo (by typing `typed` when given)
    and returns (stty before, stty after, exit status, what it printed)."""
    master, slave = os.openpty()
    os.set_blocking(master, False)
    before = stty(slave)
    work = scratch_dir("timbrix-signals-")
    env = dict(os.environ, JXP_VIDEO="headless", JXP_MACHINE="none")
    child = subprocess.Popen([TIMBRIX, "-N"], cwd=work, env=env, stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True, preexec_fn=take_terminal)
    try:
        seen = read_until(master, PROMPT, 20)
        time.sleep(0.2)   # the prompt is written before the wait for its key begins
        if typed:
            os.write(master, typed)
        else:
            child.send_signal(signo)
        status = child.wait(timeout=20)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    after = stty(slave)
    os.close(master)
    os.close(slave)
    return before, after, status, seen


cases = [
    ("Ctrl-C", signal.SIGINT, CTRL_C),
    ("Ctrl-\\", signal.SIGQUIT, CTRL_BACKSLASH),
    ("SIGHUP", signal.SIGHUP, None),
    ("SIGTERM", signal.SIGTERM, None),
]
for name, signo, typed in cases:
    before, after, status, seen = end_at_prompt(signo, typed)
    check(name + ": the program was at its prompt", PROMPT in seen, seen[-200:])
    check(name + ": ended by the signal", status == -signo, status)
    check(name + ": the terminal is as it was", after == before, (before, after))

finish()
