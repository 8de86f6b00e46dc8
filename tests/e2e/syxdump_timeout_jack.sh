# The receive ends Timeout ms after the last byte, on every interface kind and mode:
# a python3-rtmidi peer on a private JACK server sends one tone to syxdump, and the
# time from the send to the "Received bytes" line on syxdump's output is at least
# Timeout (the dump never ends early) and, as the median of each mode's samples,
# under Timeout + 150 ms. Samples: Timeout 1000 and 100 with the output on a
# terminal, 1000 with it on a pipe (the report shows when the dump ends, not at the
# program's exit).
source "$(dirname "$0")/jacklib.sh"
jack_start

mkdir -p "$E2E_TMP/bin" "$E2E_TMP/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$E2E_TMP/bin/" || fail "syxdump not built"
JXP_MACHINE="mpu401 midi=none" bounded setsid -w "$E2E_TMP/bin/syxdump" >"$E2E_TMP/firstrun.log" 2>&1 || fail "first run"

cat >"$E2E_TMP/timeout.py" <<'PY'
import os, pty, re, select, statistics, subprocess, sys, time, rtmidi

syxdump, work, bank = sys.argv[1:4]
ini = os.path.join(os.path.dirname(syxdump), "syxdump.ini")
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


def settings(values):
    lines = open(ini).read().split("\n")
    for i, line in enumerate(lines):
        key = line.split("=")[0]
        if key in values:
            lines[i] = "%s=%s\t\t;" % (key, values[key])
    open(ini, "w").write("\n".join(lines))


def connected():
    try:
        listing = subprocess.run(["jack_lsp", "-c", "feed:out"], capture_output=True, text=True, timeout=3).stdout
    except subprocess.TimeoutExpired:   # jack_lsp can hang while another client activates
        return False
    return "SYXDUMP:in" in listing


class Run:
    """syxdump receiving into name, its output on a terminal or a pipe."""

    def __init__(self, name, card, output):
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


failures = []
for name, card, interface, port, irq in modes:
    settings({"Interface": interface, "Port": port, "Irq": irq})
    elapsed = []
    for number, (timeout, output) in enumerate(samples):
        settings({"Timeout": timeout})
        dump = "D%d.SYX" % number
        run = Run(dump, card, output)
        waiting = run.until(b"press any key", 30)
        deadline = time.monotonic() + 30
        while waiting and not connected() and time.monotonic() < deadline:
            time.sleep(0.05)
        if not waiting or not connected():
            run.proc.kill()
            run.end()
            sys.exit("%s: syxdump did not start listening to feed:out: %r" % (name, run.text))
        sent = time.monotonic()
        out.send_message(tone)
        reported = run.until(b"Received bytes", timeout / 1000 + 10)
        code = run.end()
        got = open(os.path.join(work, dump), "rb").read() if os.path.exists(os.path.join(work, dump)) else b""
        if reported is None or code != 0 or got != tone:
            sys.exit("%s, Timeout=%d: no report of the tone (exit %s): %r" % (name, timeout, code, run.text))
        os.remove(os.path.join(work, dump))
        elapsed.append((timeout, output, (reported - sent) * 1000))
    late = [ms - timeout for timeout, _, ms in elapsed]
    print("%-30s %s   after Timeout: min %4.0f median %4.0f max %4.0f ms" %
          (name, "  ".join("%s %d: %5.0f" % (output, timeout, ms) for timeout, output, ms in elapsed),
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
