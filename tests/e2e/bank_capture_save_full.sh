# A capture whose save fails on a full disk: the bank file NEW.syx of the bank page
# is a link into a tiny file system that is full, so the capture's save ends in
# "No space left on device". The page says so with that reason, keeps the 32
# captured tones, Esc asks before it drops them (answered no), and N saves them
# under another name, in a folder with room: that file is the factory bank byte
# for byte, and the file page lists it when the bank page is left. timbrix headless; the synthesizer is a FIFO the test writes the tones
# into once the capture has started.
source "$(dirname "$0")/jacklib.sh"
[ "${TIMBRIX_E2E_NAMESPACE:-}" = 1 ] || { echo "SKIP: needs root and a mount namespace of its own (unshare)"; exit 77; }
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
work="$E2E_TMP/work"
mkdir -p "$work/syx" "$E2E_TMP/full"

# run_editor SCRIPT MACHINE [CLOCK]: timbrix in $work with its sysex directory syx/.
run_editor() {
  printf '%s\n' "$1" >"$work/script.txt"
  (cd "$work" && bounded env JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_SCRIPT_IDLE_EXIT=5000 JXP_TRACE=1 \
    JXP_MACHINE="$2" ${3:+JXP_CLOCK=$3} "$TIMBRIX_BUILD_DIR/timbrix" -Psyx/ </dev/null >timbrix.log 2>&1)
}

# A new bank NEW made with K, then moved onto a file system it fills.
run_editor 'wait 1500
key L
wait 800
key K
wait 800
keys NEW
wait 300
key Enter
wait 1500
key Esc
wait 500
key Esc
wait 500
key Q' "mpu401 midi=none" virtual || fail "making the new bank: exit code $?"
[ -f "$work/syx/NEW.syx" ] || fail "K made no NEW.syx"
mount -t tmpfs -o size=4k timbrix-e2e-full "$E2E_TMP/full" || fail "cannot mount a tmpfs"
mv "$work/syx/NEW.syx" "$E2E_TMP/full/NEW.syx" || fail "NEW.syx does not fit into the small file system"
ln -s "$E2E_TMP/full/NEW.syx" "$work/syx/NEW.syx"
head -c 4096 /dev/zero >"$E2E_TMP/full/filler" 2>/dev/null   # whatever room is left goes
cleanup_full() { umount "$E2E_TMP/full" 2>/dev/null; }
trap 'cleanup_full; _jack_cleanup' EXIT
cp "$E2E_TMP/full/NEW.syx" "$E2E_TMP/new-bank.syx"

# The capture: program change and tone for each of the 32 slots, written once it runs.
mkfifo "$E2E_TMP/synth"
run_editor 'wait 1500
key L
wait 800
key B
wait 800
key C
wait 5000
key Esc
wait 1000
key Esc
wait 800
key n
wait 800
key N
wait 800
keys KEPT
wait 300
key Enter
wait 1500
key Esc
wait 500
key Esc
wait 500
key Q' "mpu401 midi=file:$E2E_TMP/out.mid,$E2E_TMP/synth" &
editor=$!
jack_client $editor
log="$work/timbrix.log"
for _ in $(seq 300); do grep -q "trace: bank capture start" "$log" 2>/dev/null && break; sleep 0.05; done
grep -q "trace: bank capture start" "$log" || fail "the capture did not start"
/usr/bin/python3 - "$FIXTURE" "$E2E_TMP/synth" <<'PY' || fail "the tones could not be written"
import sys
bank = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "wb") as synth:
    for slot in range(32):
        synth.write(bytes([0xC0, slot]) + bank[78 * slot:78 * slot + 67])
PY
wait $editor || fail "timbrix exit code $?"
_jack_pids=()
cp "$log" "$E2E_TMP/timbrix.log"   # shown by fail
[ "$(grep -c 'trace: bank capture tone' "$log")" = 32 ] || fail "not 32 tones captured"
grep -q "trace: bank capture save failed: No space left on device" "$log" || fail "the failed save does not name its reason"
grep -q "trace: bank capture kept" "$log" || fail "Esc did not ask before dropping the captured tones"
grep -q "trace: bank capture dropped" "$log" && fail "the captured tones were dropped"
grep -q "trace: bank capture saved as 32" "$log" || fail "N did not save the tones under another name"
cmp "$FIXTURE" "$work/syx/KEPT.syx" || fail "KEPT.syx is not the captured factory bank"
sed -n '/trace: bank capture saved as/,$p' "$log" | grep -q "trace: load tone listing 2" ||
  fail "the file page does not list KEPT.syx after the bank page"
cmp "$E2E_TMP/new-bank.syx" "$E2E_TMP/full/NEW.syx" || fail "the bank file on the full disk changed"
echo "ok: the failed save named its reason, Esc asked, N saved the 32 tones in KEPT.syx"
