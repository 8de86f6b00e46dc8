# syxdump through a private JACK server. Receiving: the factory bank, sent message
# by message by python3-rtmidi with MIDI clock bytes in between, arrives in the file
# byte for byte as the bank. Sending: jack_midi_dump sees the bank's 64 messages,
# with at least Delay2 (50 ms, less one JACK period) after each.
source "$(dirname "$0")/jacklib.sh"
bank="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
[ -f "$bank" ] || fail "no $bank"
jack_start

mkdir -p "$E2E_TMP/bin" "$E2E_TMP/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$E2E_TMP/bin/" || fail "syxdump not built"
syxdump="$E2E_TMP/bin/syxdump"
JXP_MACHINE="mpu401 midi=none" bounded setsid -w "$syxdump" >"$E2E_TMP/firstrun.log" 2>&1 || fail "first run"
cd "$E2E_TMP/work"

# --- receiving -------------------------------------------------------------
trigger="$E2E_TMP/go"
/usr/bin/python3 - "$bank" "$trigger" >"$E2E_TMP/sender.log" 2>&1 <<'PY' &
import os, sys, time, rtmidi
data = open(sys.argv[1], 'rb').read()
messages, start = [], None
for i, b in enumerate(data):
    if b == 0xF0: start = i
    if b == 0xF7: messages.append(list(data[start:i + 1]))
out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name='bank-sender')
out.open_virtual_port('out')
deadline = time.time() + 20
while not os.path.exists(sys.argv[2]):
    if time.time() > deadline: sys.exit('no go')
    time.sleep(0.05)
for m in messages:
    out.send_message(m)
    time.sleep(0.01)
    out.send_message([0xF8])
    out.send_message([0xF8])
    time.sleep(0.01)
print('sent', len(messages), flush=True)
time.sleep(30)   # the port stays until the test stops it
PY
jack_client $!
jack_wait_port '^bank-sender:out$'
JXP_MACHINE='mpu401 midi="jack:|bank-sender:out"' bounded setsid -w "$syxdump" received >"$E2E_TMP/receive.log" 2>&1 &
receiver=$!
jack_client $receiver
# Its prompt once it listens (a cable that waits ends its line "press any key" too),
# up to a minute by the clock on a busy machine.
deadline=$((SECONDS + 60))
until grep -q "Start dump of sysex data" "$E2E_TMP/receive.log" || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
grep -q "Start dump of sysex data" "$E2E_TMP/receive.log" || fail "syxdump did not start receiving"
touch "$trigger"
wait "$receiver" || fail "syxdump receiving ended with $?"
cmp "$E2E_TMP/work/RECEIVED.SYX" "$bank" || fail "received file differs from the bank"
grep -q "Received bytes:   2496" "$E2E_TMP/receive.log" || fail "total not reported"
echo "ok: bank received byte for byte"

# --- sending ---------------------------------------------------------------
# A peer that misses its period when the server runs late (an XRun, on a loaded
# machine without real-time scheduling) loses that period's events; a run that
# differs after XRuns is tried again, twice at most.
xruns() { grep -c XRun "$E2E_TMP/jackd.log"; }
cp "$bank" "$E2E_TMP/work/BANK.SYX"
for attempt in 1 2 3; do
  dumpfile="$E2E_TMP/dump-$attempt.txt"
  before=$(xruns)
  stdbuf -oL jack_midi_dump -a "dump$attempt-$$" >"$dumpfile" 2>"$E2E_TMP/jack_midi_dump.log" &
  dumper=$!
  jack_client $dumper
  jack_wait_port "^dump$attempt-$$:input\$"
  JXP_MACHINE="mpu401 midi=\"jack:dump$attempt-$$:input|\"" bounded setsid -w "$syxdump" bank.syx >"$E2E_TMP/send.log" 2>&1 \
    || fail "syxdump sending failed"
  for _ in $(seq 200); do [ "$(wc -l <"$dumpfile")" -ge 64 ] && break; sleep 0.1; done
  kill "$dumper" 2>/dev/null
  /usr/bin/python3 - "$bank" "$dumpfile" <<'PY' && break
import os, sys
data = open(sys.argv[1], 'rb').read()
expected, start = [], None
for i, b in enumerate(data):
    if b == 0xF0: start = i
    if b == 0xF7: expected.append(data[start:i + 1].hex(' '))
events = []
for line in open(sys.argv[2]):
    time, _, rest = line.partition(':')
    hexes = [w for w in rest.split() if len(w) == 2]
    events.append((int(time), ' '.join(hexes)))
got = [e[1] for e in events]
if got != expected:
    sys.exit('got %d events, expected %d; first difference at %s' % (len(got), len(expected),
             next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))))
period, rate, delay2 = int(os.environ['JACK_PERIOD']), 48000, 50
gaps = [(b[0] - a[0]) * 1000.0 / rate for a, b in zip(events, events[1:])]
short = [g for g in gaps if g < delay2 - period * 1000.0 / rate]
if short: sys.exit('gaps below Delay2: %s' % short[:5])
print('ok: 64 messages, smallest gap %.1f ms' % min(gaps))
PY
  [ "$(xruns)" -gt "$before" ] && [ "$attempt" -lt 3 ] || fail "sent messages differ"
  echo "retry: the sent messages differ, after $(($(xruns) - before)) XRuns of the server"
done
echo "ok: bank sent as 64 messages with Delay2 after each"
