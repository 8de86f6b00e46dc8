# A JACK server that does not answer (stopped with SIGSTOP before the programs
# start) holds neither program: the editor says which server does not answer,
# runs in NO MIDI mode, reaches its main menu within 3 s beyond its own pauses
# and goes on normally once the server runs again; the utility ends with its
# driver's message.
source "$(dirname "$0")/jacklib.sh"
jack_start
jackd_pid=$_jack_server
trap 'kill -CONT "$jackd_pid" 2>/dev/null; _jack_cleanup' EXIT
kill -STOP "$jackd_pid"

cd "$E2E_TMP"
# Space answers "MPU not found"; Q quits from the main menu, which comes before it.
cat >script.txt <<'SCRIPT'
wait 100
key Space
wait 10000
key q
SCRIPT
# Starts timbrix headless on the real clock with the given machine; waits for its
# main menu and sets menu_ms to the time it took.
start_editor() {
  local start
  start=$(date +%s%N)
  JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT=script.txt JXP_MACHINE="$1" \
    timeout 30 "$TIMBRIX_BUILD_DIR/timbrix" </dev/null >timbrix.log 2>timbrix.err &
  editor=$!
  jack_client "$editor"
  menu_ms=
  for _ in $(seq 2000); do
    if grep -q "main menu ready" timbrix.err; then menu_ms=$((($(date +%s%N) - start) / 1000000)); return; fi
    sleep 0.01
  done
  fail "no main menu with $1"
}
# Its own pauses: the same start without any card (the MPU check then waits out
# its time limits).
start_editor none
wait "$editor" || fail "timbrix without a card: exit code $?"
pauses_ms=$menu_ms

start_editor 'mpu401 midi=jack:virtual'
kill -CONT "$jackd_pid"
wait "$editor" || fail "timbrix exit code $? after the server was resumed"
echo "main menu after $menu_ms ms with the server frozen, $pauses_ms ms without a card"
[ $((menu_ms - pauses_ms)) -le 3000 ] || fail "main menu more than 3 s after its pauses"
grep -q "Thank you for using TIMBRIX" timbrix.log || fail "no farewell"
/usr/bin/python3 - timbrix.log "$JACK_DEFAULT_SERVER" <<'PY' || fail "start-up lines"
import sys
lines = open(sys.argv[1]).read().splitlines()
said = 'MIDI: the JACK server "%s" does not answer; MIDI is off.' % sys.argv[2]
if said not in lines: sys.exit("missing: " + said)
if "MPU not found - all MIDI functions disabled !!!" not in lines[lines.index(said):]:
    sys.exit("no NO MIDI mode after the server line")
PY
jack_ports >/dev/null || fail "the server does not answer after SIGCONT"

# The utility, with its settings file in place first.
kill -STOP "$jackd_pid"
mkdir -p bin && cp "$TIMBRIX_BUILD_DIR/syxdump" bin/ || fail "syxdump not built"
JXP_MACHINE=none timeout 10 setsid -w bin/syxdump >first.log 2>&1 || fail "first run"
JXP_MACHINE='mpu401 midi=jack:virtual' timeout 10 setsid -w bin/syxdump DUMP >syxdump.log 2>&1
code=$?
kill -CONT "$jackd_pid"
[ "$code" -ne 124 ] || fail "syxdump hung"
grep -q "does not answer" syxdump.log || fail "syxdump did not name the server"
grep -q "MPU interface not responding!" syxdump.log || fail "no driver message (exit $code)"
echo "ok: frozen server: NO MIDI main menu, normal end, the utility's driver message"
