# Host ports through a private JACK server: the cable's state, virtual ports resolved
# to their peers of the moment, named ports missing, lost and back, and "auto"
# taking hardware that appears, messages counted as delivered only while our port
# reaches a peer (tests/platform/host/jack_ports_test.cpp).
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start
test="$TIMBRIX_BUILD_DIR/tests/platform_jack_ports_test"
[ -x "$test" ] || fail "$test not built"
TIMBRIX_JACK_E2E=1 TIMBRIX_DUMP_PORT="$JACK_DUMP_PORT" bounded "$test" >"$E2E_TMP/ports.log" 2>&1 \
  || { cat "$E2E_TMP/ports.log"; fail "port tests failed"; }
grep -q "PASSED.*6 tests" "$E2E_TMP/ports.log" || fail "port tests did not run"
echo "ok: cable states, resolution of the moment, missing ports taken when they appear, lost and appearing ports, messages delivered or dropped"
