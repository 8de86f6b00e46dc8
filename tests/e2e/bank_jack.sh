# Banks through a real JACK server (dummy driver), timbrix headless on the real
# clock, since pacing and a real peer are the point:
#   1. from the bank page of the factory bank, three tones are loaded (each as its
#      single-tone file sends it) and then S restores the bank: jack_midi_dump sees
#      the bank file byte for byte, paced at 50 ms a message at least (as far as
#      the dump's timestamps can tell on a busy host);
#   2. a peer playing the synthesizer (program change, then the tone, for all 32
#      slots in a shuffled order, 100 ms apart, then one slot again) fills a new
#      bank made with K by capture, which Esc saves: the file is the factory bank
#      byte for byte.
source "$(dirname "$0")/jacklib.sh"
JACK_SYNC=1 jack_start   # every one of the restore's 64 messages is counted
# jack_midi_dump with absolute timestamps (frames since it started).
JACK_DUMP_FILE="$E2E_TMP/dump.txt"
JACK_DUMP_PORT="bankdump-$$:input"
stdbuf -oL jack_midi_dump -a "bankdump-$$" >"$JACK_DUMP_FILE" 2>"$E2E_TMP/jack_midi_dump.log" &
_jack_pids+=($!)
jack_wait_port "^$JACK_DUMP_PORT\$"
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"

# run_editor NAME MACHINE SCRIPT: timbrix in $E2E_TMP/NAME with its sysex directory syx/.
run_editor() {
  local work="$E2E_TMP/$1"
  printf '%s\n' "$3" >"$work/script.txt"
  (cd "$work" && timeout 120 env JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_SCRIPT_IDLE_EXIT=5000 JXP_TRACE=1 \
    JXP_MACHINE="$2" "$TIMBRIX_BUILD_DIR/timbrix" -Psyx/ </dev/null >timbrix.log 2>&1)
}

# 1. Loads and the restore.
mkdir -p "$E2E_TMP/restore/syx"
cp "$FIXTURE" "$E2E_TMP/restore/syx/FACTORY.syx"
# Each step waits for the editor to get there: a trace line, or its next look for
# a key once what the key before started is done.
script='await trace main menu ready
key L
await trace load tone listing
key B
await trace bank page
key L
await trace bank tone load
await input
key Down Down Down Down Right
await input
key L
await trace bank tone load
await input
key Down Down Down Right Right
await input
key L
await trace bank tone load
await input
key S
await input
key Y
await trace bank restore done
key Esc
await input
key Esc
await input
key Q'
# The restore runs beside the capture below: the two editors share the server, not
# their ports.
run_editor restore "mpu401 midi=\"jack:$JACK_DUMP_PORT|\"" "$script" &
restore_editor=$!
check_restore() {
wait $restore_editor || fail "restore: timbrix exit code $?"
grep -q "trace: bank restore done 32" "$E2E_TMP/restore/timbrix.log" || fail "restore: not all 32 tones sent"
# 32 notes off at start, 3 loads of 8 messages, 64 restore messages.
jack_dump_wait $((32 + 24 + 64)) 20
sleep 0.3
/usr/bin/python3 - "$FIXTURE" "$JACK_DUMP_FILE" <<'PY' || fail "restore: the dump differs"
import os, re, sys
bank = open(sys.argv[1], "rb").read()
events = []
for line in open(sys.argv[2]):
    m = re.match(r"\s*(\d+):((?: [0-9a-f]{2})+)", line)
    if m:
        events.append((int(m.group(1)), bytes(int(h, 16) for h in m.group(2).split())))
events = events[32:]   # the start-up notes off
patch = [bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01, n, v, 0xF7]) for n, v in enumerate([96, 0, 0, 0, 0, 0, 64])]
want_loads = []
for slot in (0, 17, 31):
    want_loads += [bank[78 * slot:78 * slot + 67]] + patch
loads, restore = [e[1] for e in events[:24]], events[24:]
assert loads == want_loads, "the loads are not what the single-tone files send"
assert b"".join(e[1] for e in restore) == bank and len(restore) == 64, "the restore is not the bank file"
rate, period = 48000.0, int(os.environ.get("JACK_PERIOD", "1024"))   # the server jacklib.sh started
# A message reaches JACK as its last byte is written to the card, and the dump's
# timestamps jitter by a JACK cycle or more on a busy host; so here the 63 pauses
# together must be at least 63 x 50 ms, and none may be shorter than 50 ms less
# two cycles. (Each pause is measured exactly by the headless test on the virtual
# clock.)
gaps = [(t1 - t0) * 1000 / rate for (t0, _), (t1, _) in zip(restore, restore[1:])]
cycle = period * 1000 / rate
assert sum(gaps) >= 63 * 50, "the restore took only %.0f ms from first to last message" % sum(gaps)
assert min(gaps) >= 50 - 2 * cycle, "only %.1f ms from one message to the next" % min(gaps)
print("ok: restore byte for byte, %.0f ms from first to last message, least gap %.1f ms" % (sum(gaps), min(gaps)))
PY
}

# 2. The capture, from a peer named after this test's server.
peer="bankpeer"
cat >"$E2E_TMP/peer.py" <<'PY'
import os, random, signal, sys, time
import rtmidi
# Stopped by the test: the port closes on the way out, since a client that dies
# holds the synchronous server's cycle.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
fixture, ready, go = sys.argv[1:4]
bank = open(fixture, "rb").read()
out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="bankpeer")
out.open_virtual_port("out")
open(ready, "w").close()
deadline = time.time() + 60
while not os.path.exists(go) and time.time() < deadline:
    time.sleep(0.02)
order = list(range(32))
random.Random(1985).shuffle(order)
for slot in order + [order[0]]:   # the first slot a second time at the end
    out.send_message([0xC0, slot])
    out.send_message(list(bank[78 * slot:78 * slot + 67]))
    time.sleep(0.1)
try:
    time.sleep(60)   # stays until the test stops it
finally:
    out.close_port()
    del out
PY
/usr/bin/python3 "$E2E_TMP/peer.py" "$FIXTURE" "$E2E_TMP/peer.ready" "$E2E_TMP/peer.go" >"$E2E_TMP/peer.log" 2>&1 &
_jack_pids+=($!)
for _ in $(seq 100); do [ -f "$E2E_TMP/peer.ready" ] && break; sleep 0.1; done
jack_wait_port "^$peer:out\$"

mkdir -p "$E2E_TMP/capture/syx"
# K on the file page: a new bank named NEW, whose page opens; C captures into it.
# The capture ends with the slot that came twice, the peer's last message.
script='await trace main menu ready
key L
await trace load tone listing
key K
await input
keys NEW
await input
key Enter
await trace bank page
key C
await trace bank capture start
await 60000 trace bank capture again
key Esc
await trace bank capture saved
await input
key Esc
await input
key Esc
await input
key Q'
run_editor capture "mpu401 midi=\"jack:|$peer:out\"" "$script" &
editor=$!
for _ in $(seq 200); do grep -q "trace: bank capture start" "$E2E_TMP/capture/timbrix.log" 2>/dev/null && break; sleep 0.05; done
grep -q "trace: bank capture start" "$E2E_TMP/capture/timbrix.log" || { kill $editor; fail "capture: did not start"; }
touch "$E2E_TMP/peer.go"
wait $editor || fail "capture: timbrix exit code $?"
check_restore
log="$E2E_TMP/capture/timbrix.log"
cp "$log" "$E2E_TMP/capture-timbrix.log"   # shown by fail
[ "$(grep -c 'trace: bank capture tone' "$log")" = 32 ] || fail "capture: not 32 tones captured"
grep -q "trace: bank capture again" "$log" || fail "capture: the slot that came twice was not flagged"
grep -q "trace: bank capture saved 32" "$log" || fail "capture: not saved"
cmp "$FIXTURE" "$E2E_TMP/capture/syx/NEW.syx" || fail "capture: the saved bank is not the factory bank"
echo "ok: capture saved the factory bank byte for byte"
