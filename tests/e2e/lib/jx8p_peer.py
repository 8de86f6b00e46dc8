# JACK clients acting as the JX-8P for end-to-end tests: ports NAME:out (what the
# synthesizer sends) and NAME-in:in (what it receives, logged as hex lines). It carries
# out the commands written as files cmd-* into a directory, in name order:
#   tone N CH        the whole-tone message of factory tone N on channel CH (1..16)
#   program P CH     a program change
#   param P V CH     an individual tone parameter
#   cut N            the first 40 bytes of factory tone N, then a program change
#   echo on|off      MIDI THRU: everything received goes out again
#   sweep P FROM TO MS CH   parameter P through the values FROM..TO, one message
#                    each, evenly over MS milliseconds (a knob turned on the panel)
# and, as a MIDI controller's knobs:
#   cc C V CH        a control change
#   cc14 C V CH      a 14-bit pair: controller C (0..31) the coarse part of V
#                    (0..16383), C + 32 the fine part, straight after it
#   knobs MS CH C FROM TO [C FROM TO ...]   the controllers turned together, each
#                    through FROM..TO one value a message, evenly over MS ms
# Each command file is renamed to done-* once it was carried out, and the moment it
# began sending is logged to standard output: "sent <command> at N us" (CLOCK_MONOTONIC).
#   /usr/bin/python3 jx8p_peer.py NAME COMMAND_DIR FIXTURE RECEIVED_LOG READY_FILE
import os
import signal
import sys
import time

import rtmidi

name, command_dir, fixture, received_log, ready = sys.argv[1:6]
bank = open(fixture, "rb").read()
echo = False


def param(number, value, channel):
    return [0xF0, 0x41, 0x36, channel - 1, 0x21, 0x20, 0x01, number, value, 0xF7]


def sweep(number, first, last, millis, channel):
    values = range(first, last + 1) if last >= first else range(first, last - 1, -1)
    start = time.monotonic()
    for i, value in enumerate(values):
        ahead = start + i * millis / 1000.0 / max(1, len(values) - 1) - time.monotonic()
        if ahead > 0:
            time.sleep(ahead)
        out.send_message(param(number, value, channel))


def knobs(millis, channel, turns):
    # (moment, controller, value) of every message of every knob, in time order
    events = []
    for controller, first, last in turns:
        step = 1 if last >= first else -1
        values = range(first, last + step, step)
        for i, value in enumerate(values):
            events.append((i * millis / 1000.0 / max(1, len(values) - 1), controller, value))
    events.sort(key=lambda e: e[0])
    start = time.monotonic()
    for at, controller, value in events:
        ahead = start + at - time.monotonic()
        if ahead > 0:
            time.sleep(ahead)
        out.send_message([0xB0 + channel - 1, controller, value])


def tone(number, channel):
    data = bytearray(bank[78 * (number - 1):78 * (number - 1) + 67])
    data[3] = channel - 1
    return list(data)


out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name=name)
out.open_virtual_port("out")
inp = rtmidi.MidiIn(rtapi=rtmidi.API_UNIX_JACK, name=name + "-in")
inp.ignore_types(sysex=False, timing=False, active_sense=False)
inp.open_virtual_port("in")
log = open(received_log, "a", buffering=1)


def received(event, _):
    message = event[0]
    log.write(" ".join("%02x" % b for b in message) + "\n")
    if echo:
        out.send_message(message)


# Stopped by the test (SIGTERM): the JACK clients close before the process ends. A
# client that just vanishes keeps the server busy for its client timeout (5 s) at
# the next graph change and at its own shutdown.
def stop(*_):
    inp.cancel_callback()
    inp.close_port()
    out.close_port()
    inp.delete()
    out.delete()
    os._exit(0)


signal.signal(signal.SIGTERM, stop)
inp.set_callback(received)
open(ready, "w").close()

deadline = time.time() + 300
while time.time() < deadline:
    for entry in sorted(os.listdir(command_dir)):
        if not entry.startswith("cmd-"):
            continue
        path = os.path.join(command_dir, entry)
        words = open(path).read().split()
        if not words:
            continue   # not written out yet
        kind, args = words[0], [int(w) for w in words[1:] if w.lstrip("-").isdigit()]
        print("sent %s at %d us" % (" ".join(words), time.monotonic_ns() // 1000), flush=True)
        if kind == "tone":
            out.send_message(tone(args[0], args[1]))
        elif kind == "program":
            out.send_message([0xC0 + args[1] - 1, args[0]])
        elif kind == "param":
            out.send_message(param(args[0], args[1], args[2]))
        elif kind == "sweep":
            sweep(*args[:5])
        elif kind == "cc":
            out.send_message([0xB0 + args[2] - 1, args[0], args[1]])
        elif kind == "cc14":
            out.send_message([0xB0 + args[2] - 1, args[0], args[1] >> 7])
            out.send_message([0xB0 + args[2] - 1, args[0] + 32, args[1] & 0x7F])
        elif kind == "knobs":
            knobs(args[0], args[1], [tuple(args[i:i + 3]) for i in range(2, len(args) - 2, 3)])
        elif kind == "cut":
            out.send_message(tone(args[0], 1)[:40])
            time.sleep(0.05)
            out.send_message([0xC0, 2])
        elif kind == "echo":
            echo = words[1] == "on"
        os.rename(path, os.path.join(command_dir, "done-" + entry[4:]))
    time.sleep(0.01)
