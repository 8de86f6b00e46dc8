# Host MIDI figures through a private JACK server (dummy driver), run by hand on a
# Release build:  bash tests/bench/jack_midi.sh BUILD_DIR [STARTS]
# (JACK_MIDI_PARTS="receive latency" runs only those parts; all four by default)
#   start-up  timbrix headless to its main menu with a named JACK port and with
#             virtual ports, beside the same start with a card whose cable goes
#             nowhere (midi=none: the same pauses, no host MIDI); medians of 10
#   freezes   STARTS start-ups in a row (default 50) with JACK, each given 20 s
#   receive   CPU seconds (user + system) of syxdump receiving 16 MiB at 2 MB/s from
#             tests/tools/jack_feed, by interrupt and polled, beside jack_midi_dump
#             receiving the same; JACK_MIDI_ROUNDS rounds (default 3) and the
#             median of each mode's ratios
#   latency   key (xdotool, a real window under Xvfb) -> the parameter message at a
#             JACK capture port (python3-rtmidi), single edits a second apart on the
#             Edit Tone screen, named port: median and p90 of 30
# Targets: start-up <= 60 ms beyond the pauses headless; receiving <= 2x the CPU of
# jack_midi_dump; latency median <= 5 ms, p90 <= 8 ms.
set -u
build=$(cd "${1:?usage: jack_midi.sh BUILD_DIR [STARTS]}" && pwd)
starts=${2:-50}
parts=" ${JACK_MIDI_PARTS:-startup freezes receive latency} "
part() { [[ "$parts" == *" $1 "* ]]; }
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../e2e/jacklib.sh"
# A short period (1.3 ms), as a low-latency set-up would use, so that the figure is
# the programs' and not the server's.
JACK_PERIOD=${JACK_PERIOD:-64} jack_start
cd "$E2E_TMP"
printf 'wait 50\nkey q\n' >quit.script

/usr/bin/python3 "$bench_dir/capture_port.py" capture.txt 100000 &
jack_client $!
jack_wait_port '^capture:in$'
named='mpu401 midi="jack:capture:in|"'

# Milliseconds from the start to "main menu ready" of one headless start.
menu_ms() {
  local start
  start=$(date +%s%N)
  JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT=quit.script JXP_MACHINE="$1" timeout 20 "$build/timbrix" </dev/null \
    2>&1 >/dev/null | while read -r line; do
    [[ "$line" == *"main menu ready"* ]] && { echo $((($(date +%s%N) - start) / 1000000)); }
  done
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
p90() { sort -n | awk '{a[NR]=$1} END {i=int(NR*0.9+0.999); print a[i]}'; }

part startup && for machine in "mpu401 midi=none" "$named" "mpu401 midi=jack:virtual"; do
  for _ in $(seq 10); do menu_ms "$machine"; done >times.txt
  echo "start-up to the main menu, $machine: median $(median <times.txt) ms (of $(wc -l <times.txt))"
done

if part freezes; then
  frozen=0
  for _ in $(seq "$starts"); do
    JXP_VIDEO=headless JXP_SCRIPT=quit.script JXP_MACHINE="$named" timeout 20 "$build/timbrix" </dev/null >/dev/null 2>&1
    [ $? -eq 124 ] && frozen=$((frozen + 1))
  done
  echo "freezes: $frozen of $starts start-ups with JACK"
fi

# Receiving 16 MiB.
part receive && /usr/bin/python3 - feed-data.bin <<'PY'
import random, sys
rng, out, size = random.Random(17), bytearray(), 16 << 20
while len(out) < size:
    n = max(2, min(rng.randint(2, 16000), size - len(out)))
    out += b"\xF0" + bytes(rng.randrange(128) for _ in range(n - 2)) + b"\xF7"
open(sys.argv[1], "wb").write(out)
PY
mkdir -p bin && cp "$build/syxdump" bin/
JXP_MACHINE=none bounded setsid -w bin/syxdump >/dev/null 2>&1
# cpu_of NAME COMMAND...: runs COMMAND while jack_feed sends the flood to NAME's port.
cpu_of() {
  local port=$1 feeder
  shift
  rm -f go
  "$build/tests/jack_feed" feed feed-data.bin 2000000 go >feed.log 2>&1 &
  feeder=$!
  jack_client "$feeder"
  jack_wait_port '^feed:out$'
  /usr/bin/time -f "%U %S" -o cpu.txt "$@" >run.log 2>&1 &
  local runner=$!
  jack_client "$runner"
  jack_wait_port "^$port\$"
  timeout 5 jack_connect feed:out "$port" 2>/dev/null
  sleep 0.5
  # Every half second, the CPU of the program's threads other than its main one
  # (the host side: the MIDI bridge and JACK's threads), in clock ticks.
  local program
  program=$(pgrep -P "$runner" | head -1)
  (while [ -d "/proc/$program" ]; do
     awk -v main="$program" '{ if ($1 != main) t += $14 + $15 } END { print t }' /proc/"$program"/task/*/stat \
       >host.tmp 2>/dev/null && mv host.tmp host.txt
     sleep 0.5
   done) &
  local sampler=$!
  xruns_before=$(grep -c XRun jackd.log)
  touch go
  wait "$feeder"
  [ "$port" = "rdump:input" ] && { sleep 1; kill -INT $(pgrep -P "$runner") 2>/dev/null; }
  wait "$runner"
  wait "$sampler"
  awk '{printf "%.2f", $1 + $2}' cpu.txt
  printf ' s CPU, host side %.2f s' "$(awk -v hz="$(getconf CLK_TCK)" '{ print $1 / hz }' host.txt)"
  printf ', %d XRuns of the server' $(($(grep -c XRun jackd.log) - xruns_before))
}
# Rounds of the three, one after the other, so that a slow spell of the machine
# falls on all three alike; the ratios are each round's own, then their medians.
part receive && for round in $(seq "${JACK_MIDI_ROUNDS:-3}"); do
  cpu=$(cpu_of rdump:input jack_midi_dump rdump)
  echo "receive 16 MiB at 2 MB/s, round $round: jack_midi_dump $cpu"
  peer=${cpu%% s*}
  for irq in 2 -1; do
    sed -i "s/^Irq=.*/Irq=$irq/" bin/syxdump.ini
    rm -f FLOOD.SYX
    cpu=$(JXP_MACHINE='mpu401 midi="jack:|feed:out"' cpu_of SYXDUMP:in setsid bin/syxdump FLOOD)
    cmp -s FLOOD.SYX feed-data.bin && same="byte for byte" || same="differs: JACK tears port buffers at XRuns"
    ratio=$(awk -v a="${cpu%% s*}" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    echo "receive 16 MiB at 2 MB/s, round $round: syxdump Irq=$irq $cpu ($same), ${ratio}x jack_midi_dump"
    echo "$ratio" >>"ratios.$irq"
  done
done
part receive && for irq in 2 -1; do
  echo "receive 16 MiB at 2 MB/s: syxdump Irq=$irq, median ratio $(median <"ratios.$irq")x jack_midi_dump (target <= 2x)"
done

# Key -> capture in a real window.
if part latency && command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 800x600x24 >xvfb.log 2>&1 &
  jack_client $!
  read -r -t 10 display <&3 || fail "Xvfb did not start"
  export DISPLAY=":$display"

  JXP_SCALE=1 JXP_MACHINE="$named" "$build/timbrix" >window.log 2>&1 &
  editor=$!
  jack_client "$editor"
  win=
  for _ in $(seq 50); do win=$(xdotool search --name TIMBRIX 2>/dev/null | head -1); [ -n "$win" ] && break; sleep 0.2; done
  [ -n "$win" ] || fail "no window"
  sleep 1.5
  # One xdotool reads the keys from its standard input, so that a key's time is the
  # moment it is handed over, not a process start before it.
  /usr/bin/python3 - "$win" keys.txt <<'PY'
import subprocess, sys, time
win, log = sys.argv[1], open(sys.argv[2], "w")
x = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True)
def key(name):
    t = time.monotonic_ns()
    x.stdin.write("key --window %s %s\n" % (win, name))
    x.stdin.flush()
    return t
key("e")
time.sleep(1)
for i in range(30):
    log.write("%d\n" % key("plus" if i % 2 == 0 else "minus"))
    time.sleep(1)
for name in ("Return", "q", "q"):
    key(name)
    time.sleep(0.5)
x.stdin.close()
x.wait(timeout=10)
PY
  /usr/bin/python3 - keys.txt capture.txt <<'PY'
import sys
keys = [int(l) for l in open(sys.argv[1]) if l.strip()]
msgs = [(int(t), b) for t, b in (l.split() for l in open(sys.argv[2]) if l.strip())]
edits = [t for t, b in msgs if b.startswith("f041360021200")]
lat = []
for k in keys:
    after = [t for t in edits if t > k]
    if after and after[0] - k < 500e6: lat.append((after[0] - k) / 1e6)
lat.sort()
if not lat: sys.exit("no edits captured")
print("key -> capture, window, named port: median %.1f ms, p90 %.1f ms (%d of %d edits)" %
      (lat[len(lat) // 2], lat[min(len(lat) - 1, int(len(lat) * 0.9))], len(lat), len(keys)))
PY
fi
