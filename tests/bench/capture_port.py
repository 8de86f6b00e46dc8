# A JACK capture port for the benchmarks: capture:in, python3-rtmidi, one line a
# message into LOG, its arrival in monotonic ns and its bytes in hex; it stays for
# SECONDS (the benchmark stops it sooner).
#   /usr/bin/python3 capture_port.py LOG SECONDS
import sys
import time

import rtmidi

inp = rtmidi.MidiIn(rtapi=rtmidi.API_UNIX_JACK, name="capture")
inp.ignore_types(sysex=False, timing=False, active_sense=False)
inp.open_virtual_port("in")
log = open(sys.argv[1], "w", buffering=1)
inp.set_callback(lambda ev, _: log.write("%d %s\n" % (time.monotonic_ns(), bytes(ev[0]).hex())))
time.sleep(float(sys.argv[2]))
