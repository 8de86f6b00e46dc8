# Shared by the follow_synth_jack_* tests: a private JACK server, the "synthesizer"
# peers (tests/e2e/lib/jx8p_peer.py, python3-rtmidi), the editor headless on the real
# clock, and checks on its traces and snapshots.
source "$(dirname "${BASH_SOURCE[0]}")/../jacklib.sh"
jack_start
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
PEER="$(dirname "${BASH_SOURCE[0]}")/jx8p_peer.py"
BIN="$E2E_TMP/bin"
mkdir -p "$BIN"
cp "$TIMBRIX_BUILD_DIR/timbrix" "$BIN/" || fail "timbrix not built"

# The editor's input for one connection check (T): a snapshot of the panel while it
# listens (listening.png) and of its report (report.png), each once the editor waits
# for a key with the screen drawn; then X and QUIT.
CONNECTION_CHECK_SCRIPT="await trace main menu ready
key T
await trace connection check
await input
snap listening.png
await 60000 trace check tone
await input
snap report.png
key x
await input
key q"

declare -A PEER_PID
peer_start() {   # NAME...: starts them all, then waits for each one's ports
  local name
  for name in "$@"; do
    mkdir -p "$E2E_TMP/$name.cmd"
    rm -f "$E2E_TMP/$name.ready"
    /usr/bin/python3 "$PEER" "$name" "$E2E_TMP/$name.cmd" "$FIXTURE" "$E2E_TMP/$name.received" \
      "$E2E_TMP/$name.ready" >"$E2E_TMP/peer-$name.log" 2>&1 &
    PEER_PID[$name]=$!
    jack_client "${PEER_PID[$name]}"
  done
  for name in "$@"; do
    for _ in $(seq 100); do [ -f "$E2E_TMP/$name.ready" ] && break; sleep 0.1; done
    jack_wait_port "^$name:out\$" 30
    jack_wait_port "^$name-in:in\$" 30
  done
}
peer_stop() {   # NAME
  _jack_stop "${PEER_PID[$1]}"
  for _ in $(seq 100); do jack_ports | grep -Eq "^$1(-in)?:" || break; sleep 0.1; done
}
SAID=0
peer_say() {   # NAME COMMAND...
  local name=$1
  shift
  SAID=$((SAID + 1))
  printf '%s\n' "$*" >"$E2E_TMP/$name.cmd/.tmp"
  mv "$E2E_TMP/$name.cmd/.tmp" "$E2E_TMP/$name.cmd/$(printf 'cmd-%04d' $SAID)"
}
wait_file() {   # FILE [seconds]
  for _ in $(seq $((${2:-20} * 20))); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "$1 did not appear"
}

# editor_start NAME MACHINE SCRIPT [switches]: timbrix headless on the real clock in
# $E2E_TMP/NAME, in the background; snapshots go to that directory.
declare -A EDITOR_PID
editor_start() {
  local name=$1 machine=$2 script=$3
  shift 3
  local work="$E2E_TMP/$name"
  mkdir -p "$work/SYX"
  printf '%s\n' "$script" | sed "s|^snap |snap $work/|" >"$work/script.txt"
  (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 \
    JXP_MACHINE="$machine" bounded "$BIN/timbrix" -PSYX/ "$@" </dev/null >timbrix.log 2>&1; echo $? >exit.code) &
  EDITOR_PID[$name]=$!
}
editor_end() {   # NAME: waits for the editor to end and wants exit code 0
  wait "${EDITOR_PID[$1]}"
  [ "$(cat "$E2E_TMP/$1/exit.code")" = 0 ] || { tail -20 "$E2E_TMP/$1/timbrix.log" >&2; fail "$1: timbrix failed"; }
}
traces() { sed -n 's/^trace: //p' "$E2E_TMP/$1/timbrix.log"; }
has_trace() { traces "$1" | grep -qxF "$2" || fail "$1: no trace \"$2\" in: $(traces "$1" | tr '\n' '|')"; }
lacks_trace() { ! traces "$1" | grep -qF "$2" || fail "$1: trace \"$2\" should not be there"; }
in_order() {   # NAME EVENT... : the events appear in this order
  local name=$1
  shift
  /usr/bin/python3 - "$@" <<PY || fail "$name: events out of order: $(traces "$name" | tr '\n' '|')"
import sys
got = open("$E2E_TMP/$name/timbrix.log").read().split("\n")
got = [l[7:] for l in got if l.startswith("trace: ")]
i = 0
for want in sys.argv[1:]:
    while i < len(got) and got[i] != want:
        i += 1
    if i == len(got):
        sys.exit(1)
    i += 1
PY
}
tone_values() { od -An -v -tx1 -j $((78 * ($1 - 1) + 7)) -N 59 "$FIXTURE" | tr -d ' \n'; }
file_values() { od -An -v -tx1 -j 7 -N 59 "$1" | tr -d ' \n'; }
DIFF="/usr/bin/python3 $(dirname "${BASH_SOURCE[0]}")/menu_diff.py"
MENU_PICTURE="$(dirname "${BASH_SOURCE[0]}")/../../../docs/images/main-menu.png"
# only_line_differs PNG: the picture is the main menu of docs/images but for the MIDI line.
only_line_differs() {
  $DIFF "$MENU_PICTURE" "$1" ||
    fail "$1 differs from the main menu outside its MIDI line"
}

NAMED='mpu401 midi="jack:jx8p-in:in|jx8p:out"'


# editor_stop NAME: ends an editor whose script waits on, once the test has seen enough.
editor_stop() { _jack_stop "${EDITOR_PID[$1]}"; }
# wait_trace NAME EVENT [seconds]: until the editor traced the event.
wait_trace() {
  for _ in $(seq $((${3:-10} * 20))); do traces "$1" | grep -qxF "$2" && return 0; sleep 0.05; done
  fail "$1: no trace \"$2\" within ${3:-10} s"
}
# trace_time NAME EVENT: the moment (CLOCK_MONOTONIC, us) of the event's first trace
# line; the editor must run with JXP_TRACE_TIMES=1.
trace_time() {
  awk -v want="trace: $2" '/^trace at [0-9]+ us$/ { at = $3 } $0 == want { print at; exit }' "$E2E_TMP/$1/timbrix.log"
}
# sent_time NAME COMMAND: the moment the peer began sending the command (its last such).
sent_time() { sed -n "s/^sent $2 at \([0-9]*\) us$/\1/p" "$E2E_TMP/peer-$1.log" | tail -n 1; }
