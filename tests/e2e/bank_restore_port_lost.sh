# The bank page's restore (S) when the MIDI port goes away, through a private JACK
# server with a python3-rtmidi peer as the synthesizer: the restore stops at the first
# tone that did not arrive and says "MIDI port lost at tone N of 32 - restore
# incomplete", N being one more than the tones the dump received whole:
#   1. the dump is killed once 8 tones have arrived;
#   2. the dump is killed before S;
#   3. the server is stopped once 8 tones have arrived and started again at once,
#      with the dump under its old name: the editor takes the port back, and
#      nothing more of the restore goes out.
# Each fault is set off by what the dump received, never by a time. The editor's
# script goes on as the editor gets there (await), and it quits when the test has
# seen what it wanted (a file the test makes): a client that is killed instead
# holds this synchronous server's cycle for up to ten times its time limit.
source "$(dirname "$0")/jacklib.sh"
# Every message is counted: a synchronous server.
JACK_SYNC=1 JACK_CLIENT_LIMIT=2000 jack_start
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
notesOff=32   # the editor's start-up messages

# start_dump NAME [FILE]: a python3-rtmidi peer as the synthesizer, its input
# NAME-in:in logging each message as a line into FILE (default NAME.txt); sets
# DUMP_PID and DUMP_FILE. Killed (SIGTERM), it closes its client, so the port is gone
# at once and the synchronous server is never held waiting for a client that died.
start_dump() {
  DUMP_FILE="$E2E_TMP/${2:-$1.txt}"
  local commands="$E2E_TMP/$1-commands" ready="$E2E_TMP/$1-ready"
  mkdir -p "$commands"
  rm -f "$ready"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/lib/jx8p_peer.py" "$1" "$commands" "$FIXTURE" "$DUMP_FILE" "$ready" \
    >>"$E2E_TMP/peer.log" 2>&1 &
  DUMP_PID=$!
  jack_client $DUMP_PID
  for _ in $(seq 300); do
    [ -e "$ready" ] && jack_ports | grep -Eq "^$1-in:in\$" && return 0
    _jack_gone "$DUMP_PID" && break
    sleep 0.05
  done
  fail "the peer did not open $1-in:in: $(cat "$E2E_TMP/peer.log")"
}

# wait_lines FILE COUNT: until FILE has COUNT lines (30 s at most); looks every 10 ms.
wait_lines() {
  for _ in $(seq 3000); do
    [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.01
  done
  fail "only $(wc -l <"$1") of $2 MIDI events arrived in $1"
}

# start_editor NAME PORT: timbrix on the bank page of the factory bank, which S
# and Y restore; it then stays on the page until stop_editor. Sets EDITOR_LOG.
start_editor() {
  local work="$E2E_TMP/$1"
  mkdir -p "$work/syx"
  cp "$FIXTURE" "$work/syx/FACTORY.syx"
  printf '%s\n' 'await trace main menu ready' 'key L' 'await trace load tone listing' 'key B' 'await trace bank page' \
    'key S' 'await input' 'key Y' 'await 120000 file quit' 'key Esc' 'await input' 'key Esc' 'await input' 'key Q' \
    >"$work/script.txt"
  EDITOR_WORK=$work
  EDITOR_LOG="$work/timbrix.log"
  (cd "$work" && exec env JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_TRACE=1 JXP_MACHINE="mpu401 midi=\"jack:$2|\"" \
    timeout 150 "$TIMBRIX_BUILD_DIR/timbrix" -Psyx/ </dev/null >timbrix.log 2>&1) &
  EDITOR_PID=$!
  jack_client $EDITOR_PID
}

# stop_editor CASE: lets the editor's script go on to quit, and waits until it has.
stop_editor() {
  touch "$EDITOR_WORK/quit"
  for _ in $(seq 600); do _jack_gone "$EDITOR_PID" && break; sleep 0.05; done
  _jack_gone "$EDITOR_PID" || fail "$1: the editor did not quit"
  wait "$EDITOR_PID" || fail "$1: timbrix exit code $?"
}

# restore_ends: the restore's last trace line, once there (60 s at most).
restore_ends() {
  for _ in $(seq 600); do
    grep -Eq "trace: bank restore (done|lost at|stopped)" "$EDITOR_LOG" && break
    sleep 0.1
  done
  grep -Eo "trace: bank restore (done|lost at|stopped).*" "$EDITOR_LOG" | head -1
}

# expect_lost CASE DUMPFILE: the restore says it was lost at the tone after those
# the dump received whole.
expect_lost() {
  local ended arrived
  ended=$(restore_ends)
  arrived=$(( ($(wc -l <"$2") - notesOff) / 2 ))
  cp "$EDITOR_LOG" "$E2E_TMP/$1-timbrix.log"   # shown by fail
  [ "$ended" = "trace: bank restore lost at $((arrived + 1))" ] ||
    fail "$1: $arrived tones arrived, the restore ended with \"$ended\""
  echo "ok: $1: $arrived tones arrived, restore incomplete at tone $((arrived + 1)) of 32"
}

# 1. The peer killed once 8 tones arrived: the next message is sent some 70 ms later.
start_dump lostA
start_editor peer-killed lostA-in:in
wait_lines "$DUMP_FILE" $((notesOff + 16))
kill $DUMP_PID
expect_lost peer-killed "$DUMP_FILE"
[ "$(wc -l <"$DUMP_FILE")" = $((notesOff + 16)) ] || fail "peer-killed: the dump got more than 8 tones"
stop_editor peer-killed

# 2. The peer killed before S.
start_dump lostB
start_editor peer-gone lostB-in:in
wait_lines "$DUMP_FILE" $notesOff
kill $DUMP_PID
expect_lost peer-gone "$DUMP_FILE"
stop_editor peer-gone

# 3. The server stopped once 8 tones arrived, then started again with the dump.
start_dump lostC
start_editor server-restarted lostC-in:in
wait_lines "$DUMP_FILE" $((notesOff + 16))
_jack_pids=("$EDITOR_PID")
_jack_stop "$DUMP_PID"   # gone, its client closed, before the server stops
_jack_stop "$_jack_server"
JACK_NO_AUDIO_RESERVATION=1 jackd -n "$JACK_DEFAULT_SERVER" --no-realtime --sync -t "$JACK_CLIENT_LIMIT" -d dummy -r 48000 \
  -p "$JACK_PERIOD" >"$E2E_TMP/jackd-again.log" 2>&1 &
_jack_server=$!
for _ in $(seq 100); do jack_ports >/dev/null && break; sleep 0.1; done
expect_lost server-restarted "$DUMP_FILE"
start_dump lostC lostC-again.txt
for _ in $(seq 100); do
  jack_ports -c | grep -A1 '^TIMBRIX:out$' | grep -q "lostC-in:in" && break
  sleep 0.1
done
jack_ports -c | grep -A1 '^TIMBRIX:out$' | grep -q "lostC-in:in" || fail "server-restarted: the port did not come back"
[ ! -s "$DUMP_FILE" ] || fail "server-restarted: the restore went on after the port came back: $(cat "$DUMP_FILE")"
echo "ok: server-restarted: the port came back and the restore did not go on"
stop_editor server-restarted
