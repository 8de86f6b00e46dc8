# Verifying a restore through a private JACK server (dummy driver) against vjx8p,
# timbrix headless on the real clock: on the factory bank's page S restores the
# bank into vjx8p's memory of cleared tones, then V with vjx8p's 32 tone buttons
# pressed one after another says the restore is verified (and vjx8p's memory is the
# bank, tone for tone); after a peer has written another tone into B3 of vjx8p's
# memory, V with the 32 buttons again lists B3, and only B3; a V stopped with Esc
# after five buttons says how many were compared and does not call it verified.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
JACK_SYNC=1 jack_start   # every message of the restore and of the buttons counts
FEED="$TIMBRIX_BUILD_DIR/tests/jack_feed"
[ -x "$FEED" ] || fail "jack_feed not built"
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
CHANGED_SLOT=10   # B3

vjx8p_start
vjx8p_pid=${_jack_pids[-1]}
jack_wait_port '^vjx8p:out$'

mkdir -p "$E2E_TMP/syx"
cp "$FIXTURE" "$E2E_TMP/syx/FACTORY.syx"
log="$E2E_TMP/timbrix.log"
# Each step waits for the editor to get there: a trace line, its next look for a
# key, or a file this test makes once vjx8p has done its part.
cat >"$E2E_TMP/script.txt" <<EOF
await trace main menu ready
key L
await trace load tone listing
key B
await trace bank page
key S
await input
key Y
await 60000 trace bank restore done
key V
await trace bank verify start
await 60000 trace bank verify result
await 60000 file $E2E_TMP/changed
key V
await trace bank verify start
await 60000 trace bank verify result
key V
await trace bank verify start
await 60000 file $E2E_TMP/pressed-five
key Esc
await trace bank verify result
await input
key Esc
await input
key Esc
await input
key Q
EOF
(cd "$E2E_TMP" && JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_SCRIPT_IDLE_EXIT=5000 JXP_TRACE=1 \
  JXP_MACHINE='mpu401 midi="jack:vjx8p:in|vjx8p:out"' exec timeout -k 5 "$E2E_LIMIT" "$TIMBRIX_BUILD_DIR/timbrix" \
  -Psyx/ </dev/null >"$log" 2>&1) &
editor=$!
jack_client "$editor"

traces() { grep -c "^trace: $1" "$log"; }
traced_at_least() { [ "$(traces "$1")" -ge "$2" ]; }   # EVENT COUNT
vjx8p_writes() { [ "$(vjx8p_counter writes)" = "$1" ]; }
# press FIRST LAST: vjx8p's tone buttons FIRST..LAST, each once the editor has
# compared the tone before it.
read_back=0
press() {
  local n
  for n in $(seq "$1" "$2"); do
    echo "tone $n" >&3
    read_back=$((read_back + 1))
    wait_until 20 "tone $n compared" traced_at_least 'bank verify \(matches\|differs\)' $read_back
  done
}
# vjx8p_state NAME: vjx8p's state, as JSON, in $E2E_TMP/NAME.json.
vjx8p_state() {
  echo "dump $E2E_TMP/$1.json" >&3
  for _ in $(seq 150); do [ -s "$E2E_TMP/$1.json" ] && return 0; sleep 0.1; done
  fail "vjx8p wrote no state $1"
}
# memory_is STATE BANK: vjx8p's 32 memory tones are the bank file's.
memory_is() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import json, sys
memory = json.load(open(sys.argv[1]))["memory"]
bank = open(sys.argv[2], "rb").read()
wrong = [n for n in range(32) if memory[n] != bank[78 * n + 7:78 * n + 66].hex()]
sys.exit("memory tones %s are not the bank's" % wrong if wrong else 0)
PY
}

# 1. The restore, then every button: verified.
wait_until 60 "verify after the restore" traced "bank verify start"
grep -q "^trace: bank restore done 32" "$log" || fail "the restore did not send 32 tones"
press 1 32
wait_until 20 "first outcome" traced_at_least 'bank verify result' 1
traced "bank verify result: Restore verified: all 32 tones match." ||
  fail "after a good restore: $(grep 'bank verify result' "$log")"
[ "$(traces 'bank verify matches')" = 32 ] || fail "not 32 slots matched"
vjx8p_state restored
memory_is "$E2E_TMP/restored.json" "$FIXTURE" || fail "verified, but vjx8p's memory is not the bank"
echo "ok: a good restore verified, all 32 tones read back from vjx8p's buttons"

# 2. B3 changed in vjx8p's memory by another peer: a tone whose cutoff is one step
#    up, written into that slot. V lists B3, and only B3.
/usr/bin/python3 - "$FIXTURE" "$CHANGED_SLOT" "$E2E_TMP/change.syx" "$E2E_TMP/changed.syx" <<'PY'
import sys
bank = bytearray(open(sys.argv[1], "rb").read())
slot = int(sys.argv[2])
entry = bank[78 * slot:78 * slot + 78]
entry[7 + 34] = (entry[7 + 34] + 1) & 0x7F   # value 34: VCF CUTOFF FREQ
open(sys.argv[3], "wb").write(entry)
bank[78 * slot:78 * slot + 78] = entry
open(sys.argv[4], "wb").write(bank)
PY
"$FEED" feed "$E2E_TMP/change.syx" 3125 "$E2E_TMP/go" >"$E2E_TMP/feed.log" 2>&1 &
feeder=$!
jack_client "$feeder"
jack_wait_port '^feed:out$'
timeout 5 jack_connect feed:out vjx8p:in || fail "jack_connect feed:out vjx8p:in failed"
touch "$E2E_TMP/go"
wait "$feeder" || fail "jack_feed failed"
wait_until 20 "the changed tone written" vjx8p_writes 33
vjx8p_state changed
memory_is "$E2E_TMP/changed.json" "$E2E_TMP/changed.syx" || fail "vjx8p's memory is not the bank with B3 changed"
touch "$E2E_TMP/changed"
wait_until 20 "verify after the change" traced_at_least 'bank verify start' 2
press 1 32
wait_until 20 "second outcome" traced_at_least 'bank verify result' 2
traced "bank verify result: Not verified: 1 of 32 tones differs: B3." ||
  fail "after B3 changed: $(grep 'bank verify result' "$log" | tail -1)"
[ "$(grep -c '^trace: bank verify differs' "$log")" = 1 ] && traced "bank verify differs $CHANGED_SLOT" ||
  fail "not B3 alone differed: $(grep 'bank verify differs' "$log")"
echo "ok: with B3 changed on vjx8p, the verify lists B3 alone"

# 3. Five buttons, then Esc: how many were compared, not verified.
wait_until 20 "the third verify" traced_at_least 'bank verify start' 3
press 1 5
touch "$E2E_TMP/pressed-five"
wait "$editor" || fail "timbrix exit code $?"
traced "bank verify result: Not verified: only 5 of 32 tones compared, none differs." ||
  fail "a verify stopped after five: $(grep 'bank verify result' "$log" | tail -1)"
echo "ok: a verify stopped after five tones says so and does not call the restore verified"
echo quit >&3
for _ in $(seq 100); do _jack_gone "$vjx8p_pid" && break; sleep 0.1; done
