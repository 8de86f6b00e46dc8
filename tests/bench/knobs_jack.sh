# Knobs through a private JACK server (dummy driver, 1.3 ms periods), run by hand on
# a Release build:  bash tests/bench/knobs_jack.sh BUILD_DIR [ROUNDS]
#   sweep    a knob swept 0..127 in 200 ms (python3-rtmidi, 128 control changes):
#            the messages for its parameter at the editor's output, and the gaps
#            between them
#   line     a tone loaded: its whole-tone message and then its seven patch
#            messages back to back, each of them 10 bytes; their spacing at the
#            capture port is a parameter message's time on the MIDI line
#   latency  key (scripted, headless, JXP_SCRIPT_KEY_TIMES) -> the key's parameter
#            message at a JACK capture port, single edits 250 ms apart on the Edit
#            Tone screen, with two knobs at rest and with both turned without a
#            pause (a step every 1.5 ms each): median, p90 and max of 30
# ROUNDS (default 3) rounds of each; every round's figures are printed.
# Target (as for the edit latency): median <= 5 ms, p90 <= 8 ms with the knobs turning.
set -u
build=$(cd "${1:?usage: knobs_jack.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../e2e/jacklib.sh"
JACK_PERIOD=${JACK_PERIOD:-64} jack_start
cd "$E2E_TMP"
mkdir -p SYX
printf 'CC 74 ch 1 -> VCF CUTOFF\nCC 71 ch 1 -> VCF RES\n' >KNOBS.TXT
head -c 67 "${TIMBRIX_FIXTURES:-$bench_dir/../fixtures}/jx8p-factory-bank-1-32.syx" >SYX/PIANO1.SYX

# The controller: once the file GO exists, MODE "sweep" turns CC 74 through
# 0..127 in 200 ms, "turn" turns CC 74 and CC 71 up and down until STOP exists.
cat >knobs.py <<'PY'
import os, sys, time, rtmidi
out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="knobs")
out.open_virtual_port("out")
go, stop = sys.argv[1], sys.argv[2]
while True:
    while not os.path.exists(go):
        time.sleep(0.005)
    mode = open(go).read().strip()
    os.remove(go)
    start = time.monotonic()
    if mode == "sweep":
        for v in range(128):
            while time.monotonic() < start + v * 0.2 / 127:
                time.sleep(0.0002)
            out.send_message([0xB0, 74, v])
        continue
    step = 0
    while not os.path.exists(stop):
        while time.monotonic() < start + step * 0.0015:
            time.sleep(0.0002)
        v = step % 254
        v = v if v < 127 else 254 - v
        out.send_message([0xB0, 74, v])
        out.send_message([0xB0, 71, 127 - v])
        step += 1
    os.remove(stop)
PY
/usr/bin/python3 "$bench_dir/capture_port.py" capture.txt 100000 &
jack_client $!
/usr/bin/python3 knobs.py go stop &
jack_client $!
jack_wait_port '^capture:in$'
jack_wait_port '^knobs:out$'
machine='mpu401 midi="jack:capture:in|knobs:out"'

# editor SCRIPT: timbrix headless on the real clock, until it ends.
editor() {
  printf '%s\n' "$1" >script.txt
  JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT=script.txt JXP_SCRIPT_KEY_TIMES=1 JXP_MACHINE="$machine" \
    bounded "$build/timbrix" -PSYX/ </dev/null >timbrix.log 2>&1
}
# What the capture port got since the run began (the log's size then, in from).
from_capture() { /usr/bin/python3 - "$@" "$from" <<'PY'
import statistics, sys
what, rest, start = sys.argv[1], sys.argv[2:-1], int(sys.argv[-1])
log = open("capture.txt")
log.seek(start)
msgs = [(int(t), b) for t, b in (l.split() for l in log if l.strip())]
def param(n):
    return [t for t, b in msgs if b.startswith("f0413600212001%02x" % n)]
def spread(xs):
    xs = sorted(xs)
    return "median %.1f ms, p90 %.1f ms, max %.1f ms" % (xs[len(xs) // 2], xs[min(len(xs) - 1, int(len(xs) * 0.9))], xs[-1])
if what == "sweep":
    t = param(34)
    gaps = [(b - a) / 1e6 for a, b in zip(t, t[1:])]
    print("sweep 0..127 in 200 ms: %d messages for VCF CUTOFF, gaps %s" % (len(t), spread(gaps) if gaps else "-"))
elif what == "line":
    t = [t for t, b in msgs if b.startswith("f0413600213001")]
    print("line: %d patch messages back to back, %.2f ms apart on average" % (len(t), (t[-1] - t[0]) / 1e6 / (len(t) - 1)))
else:
    # The keys after the one that opened Edit Tone, Up and Down in turn: DCO-1 RANGE
    # at 32, then at 0. A key whose message the capture port missed (a JACK cycle
    # it did not keep up with drops its events) counts as lost, not as the next
    # key's message.
    keys = [int(l.split()[3]) * 1000 for l in open("timbrix.log") if l.startswith("script key at ")][1:32]
    edits = [(t, int(b[16:18], 16)) for t, b in msgs if b.startswith("f0413600212001%02x" % 11)]
    lat = []
    for i, k in enumerate(keys):
        after = [(t, v) for t, v in edits if t > k]
        if after and after[0][1] == (32 if i % 2 == 0 else 0) and after[0][0] - k < 250e6:
            lat.append((after[0][0] - k) / 1e6)
    if not lat:
        sys.exit("no edits captured")
    print("key -> capture, headless, knobs %s: %s (%d of %d edits, %d lost)" %
          (rest[0], spread(lat), len(lat), len(keys), len(keys) - len(lat)))
PY
}

for round in $(seq "$rounds"); do
  echo "round $round"
  from=$(stat -c %s capture.txt)
  editor "wait 2500
key e
await trace edit tone
await 5000 file go-sweep
wait 2000
key Enter
wait 500
key q
await input
key q" &
  session=$!
  for _ in $(seq 200); do grep -q "trace: edit tone" timbrix.log 2>/dev/null && break; sleep 0.05; done
  echo sweep >go && touch go-sweep
  wait $session
  from_capture sweep
  from=$(stat -c %s capture.txt)
  editor "wait 2500
key l
wait 800
key L
wait 800
key Enter
wait 800
key q"
  from_capture line
  for knobs in "at rest" turning; do
    from=$(stat -c %s capture.txt)
    {
      printf 'wait 2500\nkey e\nawait trace edit tone\nwait 500\n'
      for i in $(seq 31); do [ $((i % 2)) = 1 ] && echo "key Up" || echo "key Down"; echo "wait 250"; done
      printf 'key Enter\nwait 500\nkey q\nawait input\nkey q\n'
    } >keys.script
    editor "$(cat keys.script)" &
    session=$!
    for _ in $(seq 200); do grep -q "trace: edit tone" timbrix.log 2>/dev/null && break; sleep 0.05; done
    [ "$knobs" = turning ] && echo turn >go
    wait $session
    [ "$knobs" = turning ] && touch stop
    from_capture latency "$knobs"
  done
done
