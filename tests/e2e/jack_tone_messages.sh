# The whole tone and individual parameters go through the editor's modules to a
# JACK port, byte for byte (tests/editor/jack_tone_test.cpp does the sending).
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

sender="$TIMBRIX_BUILD_DIR/tests/editor_jack_tone_test"
[ -x "$sender" ] || fail "$sender not built"
TIMBRIX_JACK_E2E=1 JXP_MACHINE="mpu401 midi=\"jack:$JACK_DUMP_PORT|\"" bounded "$sender" >"$E2E_TMP/sender.log" 2>&1 \
  || fail "sender failed"
grep -q "PASSED.*1 test" "$E2E_TMP/sender.log" || fail "sender did not run"

# Expected: the fixture's first whole tone on channel 1, tone parameter 34 = 55h on
# channel 16, patch parameter 6 = 12h on channel 16.
expected=$(/usr/bin/python3 - "$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
print(' '.join('%02x' % b for b in data[:67]))
print('f0 41 36 0f 21 20 01 22 55 f7')
print('f0 41 36 0f 21 30 01 06 12 f7')
PY
)
jack_dump_wait 3
sleep 0.3
[ "$(jack_dump_bytes)" = "$expected" ] || { jack_dump_bytes >&2; echo "$expected" >&2; fail "dumped bytes differ"; }
echo "ok: whole tone and parameters"
