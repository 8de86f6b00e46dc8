"""Reading what a program writes to the pseudo-terminal it runs on."""
import os
import select
import time


def read_for(fd, seconds, until=None):
    """What arrives on fd within seconds, ending early once until (bytes) is in it, or
    when the terminal closes."""
    text, end = b"", time.time() + seconds
    while time.time() < end and not (until and until in text):
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            text += chunk
    return text
