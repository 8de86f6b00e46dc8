# What a JACK peer sends reaches syxdump as it is sent:
#   a dump cut off inside a message (factory tone 6, then the first 10 bytes of
#   tone 7 and no F7), sent by python3-rtmidi, keeps the 10 bytes and warns that
#   the sysex is unfinished;
#   the factory bank, sent by python3-rtmidi, arrives byte for byte through a
#   Sound Blaster, polled (its status reads answered from the bus while nothing
#   waits) and by interrupt;
#   16 MiB sent at 4 MB/s in messages under 16 KiB (by tests/tools/jack_feed, each
#   message whole in one period) arrive byte for byte, with the MPU by interrupt
#   and polled.
source "$(dirname "$0")/jacklib.sh"
bank="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
# A period of 5.3 ms: 21 KB at 4 MB/s, well inside what one period of a MIDI port holds.
JACK_PERIOD=256 jack_start

mkdir -p "$E2E_TMP/bin" "$E2E_TMP/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$E2E_TMP/bin/" || fail "syxdump not built"
syxdump="$E2E_TMP/bin/syxdump"
JXP_MACHINE="mpu401 midi=none" bounded setsid -w "$syxdump" >"$E2E_TMP/firstrun.log" 2>&1 || fail "first run"
cd "$E2E_TMP/work"

# The peer: JACK client "feed" with port "out"; once the trigger file exists it sends
# what its mode says, the bytes also written to expected.syx.
cat >"$E2E_TMP/feed.py" <<'PY'
import os, random, sys, time, rtmidi
mode, bank, trigger, expected = sys.argv[1:5]
if mode == "cut":
    data = open(bank, "rb").read()
    messages = [data[78 * 5:78 * 5 + 67], data[78 * 6:78 * 6 + 10]]
elif mode == "bank":   # every message of the bank, as a synthesizer's dump sends them
    data = open(bank, "rb").read()
    messages = [m + b"\xF7" for m in data.split(b"\xF7") if m]
else:   # "flood": 16 MiB in sysex messages of 2..16000 bytes, at 4 MB/s, by jack_feed
    total, rng, seven_bits = 16 << 20, random.Random(17), bytes(range(128)) * 2
    messages, size = [], 0
    while size < total:
        n = max(2, min(rng.randint(2, 16000), total - size))
        messages.append(b"\xF0" + rng.randbytes(n - 2).translate(seven_bits) + b"\xF7")
        size += n
    open(expected, "wb").write(b"".join(messages))
    os.execv(sys.argv[5], [sys.argv[5], "feed", expected, "4000000", trigger])
out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="feed")
out.open_virtual_port("out")
open(expected, "wb").write(b"".join(messages))
deadline = time.time() + 30
while not os.path.exists(trigger):
    if time.time() > deadline: sys.exit("no trigger")
    time.sleep(0.02)
start, sent = time.time(), 0
for m in messages:
    out.send_message(m)
    sent += len(m)
    if mode == "flood":
        ahead = start + sent / 2e6 - time.time()
        if ahead > 0: time.sleep(ahead)
time.sleep(0.5)
print("sent %d bytes in %.1f s" % (sent, time.time() - start))
PY

RECEIVING="Start dump of sysex data"   # the utility's prompt once it listens
# receive MODE IRQ NAME [CARD]: the peer in MODE, syxdump receiving into NAME.SYX with
# Irq=IRQ through CARD (mpu401 at 330h unless sb at 220h), ending $TIMEOUT ms after
# the last byte.
receive() {
  local mode=$1 irq=$2 name=$3 card=${4:-mpu401} feeder receiver interface=MPU port=0x330
  [ "$card" = sb ] && interface=SB port=0x220
  rm -f "$E2E_TMP/go"
  sed -i "s/^Irq=.*/Irq=$irq/; s/^Interface=.*/Interface=$interface/; s/^Port=.*/Port=$port/; s/^Timeout=[0-9]*/Timeout=$TIMEOUT/" \
    "$E2E_TMP/bin/syxdump.ini"
  /usr/bin/python3 "$E2E_TMP/feed.py" "$mode" "$bank" "$E2E_TMP/go" "$E2E_TMP/expected.syx" \
    "$TIMBRIX_BUILD_DIR/tests/jack_feed" >"$E2E_TMP/feed.log" 2>&1 &
  feeder=$!
  jack_client "$feeder"
  jack_wait_port '^feed:out$'
  JXP_MACHINE="$card midi=\"jack:|feed:out\"" bounded setsid "$syxdump" "$name" >"$E2E_TMP/$name.log" 2>&1 &
  receiver=$!
  jack_client "$receiver"
  # On a busy machine the utility can take many seconds to reach its prompt (its
  # JACK client and connection come first): up to a minute by the clock, not by a
  # count of rounds, which runs out at once when the machine cannot start a process.
  # Its prompt, not the line of a cable that waits, which also ends "press any key".
  local deadline=$((SECONDS + 60))
  until grep -q "$RECEIVING" "$E2E_TMP/$name.log" 2>/dev/null || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
  done
  grep -q "$RECEIVING" "$E2E_TMP/$name.log" || fail "syxdump did not start receiving $name"
  touch "$E2E_TMP/go"
  wait "$receiver" || fail "syxdump receiving $name ended with $?"
  wait "$feeder" || fail "the peer failed"
  for _ in $(seq 50); do jack_ports | grep -q '^feed:' || break; sleep 0.1; done
}

# The short dumps end 300 ms after their last byte; the floods keep the default
# second, so a stall of the loaded machine inside the stream does not end them.
TIMEOUT=300
receive cut 2 CUT
/usr/bin/cmp CUT.SYX "$E2E_TMP/expected.syx" || fail "the cut-off dump is not kept as it came"
grep -q "Received bytes:     77" "$E2E_TMP/CUT.log" || fail "total of the cut-off dump"
grep -q "Sysex message not properly terminated! Data is probably corrupted." "$E2E_TMP/CUT.log" \
  || fail "no warning for the unfinished sysex"
echo "ok: cut-off dump kept with its warning"

for irq in -1 7; do
  receive bank "$irq" BANK sb
  /usr/bin/cmp BANK.SYX "$E2E_TMP/expected.syx" || fail "the bank through a Sound Blaster, Irq=$irq"
  grep -q "Received bytes:   2496" "$E2E_TMP/BANK.log" || fail "total of the bank, Irq=$irq"
  rm -f BANK.SYX
  echo "ok: the bank byte for byte through a Sound Blaster, Irq=$irq"
done

# A JACK server that misses its period (an XRun, on a loaded machine without
# real-time scheduling) lets a peer rewrite its port buffer while a late reader
# still copies it, or leaves the peer's buffer too full for its next message, which
# JACK then drops ("ReserveEvent"); a run short or different after XRuns is tried
# again, twice at most.
TIMEOUT=1000
xruns() { grep -c XRun "$E2E_TMP/jackd.log"; }
for irq in 2 -1; do
  for attempt in 1 2 3; do
    before=$(xruns)
    rm -f FLOOD.SYX   # an existing file would be sent, not received
    receive flood "$irq" FLOOD
    if ! grep -q "Received bytes: 16777216" "$E2E_TMP/FLOOD.log"; then
      what="total: $(grep -a "Received bytes" "$E2E_TMP/FLOOD.log"), $(grep -c ReserveEvent "$E2E_TMP/feed.log") messages dropped by JACK at the peer"
    elif ! /usr/bin/cmp -s FLOOD.SYX "$E2E_TMP/expected.syx"; then
      what="the file differs"
    else
      break
    fi
    [ "$(xruns)" -gt "$before" ] && [ "$attempt" -lt 3 ] || fail "16 MiB with Irq=$irq: $what"
    echo "retry: $what, after $(($(xruns) - before)) XRuns of the server"
  done
  echo "ok: 16 MiB at 4 MB/s byte for byte, Irq=$irq ($(tail -n 1 "$E2E_TMP/feed.log"))"
  rm -f FLOOD.SYX
done
