# The receive ends Timeout ms after the last byte, on every interface kind and mode:
# a python3-rtmidi peer on a private JACK server sends one tone to syxdump, and the
# time from the send to the "Received bytes" line on syxdump's output is at least
# Timeout (the dump never ends early) and, as the median of each mode's samples,
# under Timeout + 150 ms. Samples: Timeout 1000 and 100 with the output on a
# terminal, 1000 with it on a pipe (the report shows when the dump ends, not at the
# program's exit). The modes run side by side, each syxdump with its own settings,
# and each sample's tone goes to all of them at once.
source "$(dirname "$0")/jacklib.sh"
jack_start

mkdir -p "$E2E_TMP/bin" "$E2E_TMP/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$E2E_TMP/bin/" || fail "syxdump not built"
JXP_MACHINE="mpu401 midi=none" bounded setsid -w "$E2E_TMP/bin/syxdump" >"$E2E_TMP/firstrun.log" 2>&1 || fail "first run"

cat >"$E2E_TMP/timeout.py" <<'PY'
import os, pty, re, select, shutil, statistics, subprocess, sys, time, rtmidi

syxdump, work, bank = sys.argv[1:4]
tone = open(bank, "rb").read()[:67]   # the factory bank's first tone message
bound = 150   # ms after Timeout

# name, card, Interface, Port, Irq
modes = [
    ("MPU-401 polled", "mpu401", "MPU", "0x330", -1),
    ("MPU-401 interrupt", "mpu401", "MPU", "0x330", 2),
    ("Sound Blaster 1.05 (polled)", "sb dsp=1.05", "SB", "0x220", 7),
    ("Sound Blaster 2.01 polled", "sb", "SB", "0x220", -1),
    ("Sound Blaster 2.01 interrupt", "sb", "SB", "0x220", 7),
    ("UltraSound polled", "gus", "GUS", "0x220", -1),
    ("UltraSound interrupt", "gus", "GUS", "0x220", 5),
]
samples = [(1000, "terminal"), (100, "terminal"), (1000, "pipe")]

out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="feed")
out.open_virtual_port("out")


def settings(ini, values):
    lines = open(ini).read().split("\n")
    for i, line in enumerate(lines):
        key = line.split("=")[0]
        if key in values:
            lines[i] = "%s=%s\t\t;" % (key, values[key])
    open(ini, "w").write("\n".join(lines))


def connected(count):
    """Whether count syxdumps listen to feed:out."""
    try:
        listing = subprocess.run(["jack_lsp", "-c", "feed:out"], capture_output=True, text=True, timeout=3).stdout
    except subprocess.TimeoutExpired:   # jack_lsp can hang while another client activates
        return False
    return sum(1 for line in listing.split("\n") if line.startswith(" ") and "SYXDUMP" in line) >= count


class Run:
    """syxdump receiving into name, its output on a terminal or a pipe."""

    def __init__(self, syxdump, work, name, card, output):
        env = dict(os.environ, JXP_MACHINE='%s midi="jack:|feed:out"' % card)
        if output == "terminal":
            self.fd, child = pty.openpty()
        else:
            self.fd, child = os.pipe()
        self.proc = subprocess.Popen([syxdump, name], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                     stdout=child, stderr=child, start_new_session=True)
        os.close(child)
        self.text = b""

    def until(self, pattern, seconds):
        """Reads the output until pattern shows; the moment it showed, None when it did not."""
        end = time.monotonic() + seconds
        while pattern not in self.text:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:   # a terminal whose program ended
                chunk = b""
            if not chunk:
                return None
            self.text += chunk
        return time.monotonic()

    def end(self):
        try:
            code = self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        os.close(self.fd)
        return code


def reports(runs, seconds):
    """Reads every run's output at once until each shows its report; the moments."""
    end = time.monotonic() + seconds
    moments = [None] * len(runs)
    while None in moments and time.monotonic() < end:
        waiting = {run.fd: i for i, run in enumerate(runs) if moments[i] is None}
        for fd in select.select(list(waiting), [], [], max(0, end - time.monotonic()))[0]:
            moments[waiting[fd]] = runs[waiting[fd]].until(b"Received bytes", 0.001)
    return moments


# Each mode's own copy of the program, so its settings file is its own.
places = []
for number, (name, card, interface, port, irq) in enumerate(modes):
    place = os.path.join(work, "mode%d" % number)
    shutil.copytree(os.path.dirname(syxdump), os.path.join(place, "bin"))
    os.mkdir(os.path.join(place, "work"))
    settings(os.path.join(place, "bin", "syxdump.ini"), {"Interface": interface, "Port": port, "Irq": irq})
    places.append(place)

elapsed = [[] for _ in modes]
for number, (timeout, output) in enumerate(samples):
    dump = "D%d.SYX" % number
    runs = []
    for place, (name, card, _, _, _) in zip(places, modes):
        settings(os.path.join(place, "bin", "syxdump.ini"), {"Timeout": timeout})
        runs.append(Run(os.path.join(place, "bin", "syxdump"), os.path.join(place, "work"), dump, card, output))
    for run, (name, *_rest) in zip(runs, modes):
        if not run.until(b"Start dump of sysex data", 30):   # not a waiting cable's line
            for other in runs:
                other.proc.kill()
                other.end()
            sys.exit("%s: syxdump did not start listening to feed:out: %r" % (name, run.text))
    deadline = time.monotonic() + 30
    while not connected(len(runs)) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not connected(len(runs)):
        for run in runs:
            run.proc.kill()
            run.end()
        sys.exit("not every syxdump listens to feed:out")
    sent = time.monotonic()
    out.send_message(tone)
    moments = reports(runs, timeout / 1000 + 10)
    for i, (run, place, (name, *_rest)) in enumerate(zip(runs, places, modes)):
        code = run.end()
        path = os.path.join(place, "work", dump)
        got = open(path, "rb").read() if os.path.exists(path) else b""
        if moments[i] is None or code != 0 or got != tone:
            sys.exit("%s, Timeout=%d: no report of the tone (exit %s): %r" % (name, timeout, code, run.text))
        os.remove(path)
        elapsed[i].append((timeout, output, (moments[i] - sent) * 1000))

failures = []
for (name, *_rest), measured in zip(modes, elapsed):
    late = [ms - timeout for timeout, _, ms in measured]
    print("%-30s %s   after Timeout: min %4.0f median %4.0f max %4.0f ms" %
          (name, "  ".join("%s %d: %5.0f" % (output, timeout, ms) for timeout, output, ms in measured),
           min(late), statistics.median(late), max(late)), flush=True)
    if min(late) < 0:
        failures.append("%s: a report came before Timeout had passed" % name)
    if statistics.median(late) >= bound:
        failures.append("%s: the report comes %.0f ms after Timeout (median)" % (name, statistics.median(late)))
if failures:
    sys.exit("\n".join(failures))
PY

/usr/bin/python3 "$E2E_TMP/timeout.py" "$E2E_TMP/bin/syxdump" "$E2E_TMP/work" \
  "$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx" >"$E2E_TMP/timeout.log" 2>&1 &
peer=$!
jack_client "$peer"
wait "$peer"; rc=$?
cat "$E2E_TMP/timeout.log"
[ $rc -eq 0 ] || fail "the receive's end is not Timeout exactly"
grep -q "^UltraSound interrupt" "$E2E_TMP/timeout.log" || fail "not every mode was measured"
echo "ok: the receive ends within 150 ms after Timeout, never before, on every interface kind and mode"
