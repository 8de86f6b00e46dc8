# A private JACK server for end-to-end tests, with jack_midi_dump listening on it.
#
# Use from a test script:
#   source "$(dirname "$0")/jacklib.sh"
#   jack_start                      # dummy-driver server of this test only; exports
#                                   # JACK_DEFAULT_SERVER so every client uses it
#   jack_dump_start                 # jack_midi_dump on its own port; sets JACK_DUMP_PORT
#                                   # (e.g. "dump-1234:input") and JACK_DUMP_FILE
#   ... run the program, its MIDI bound to "jack:$JACK_DUMP_PORT|" ...
#   jack_dump_wait 32 [seconds]     # until that many events were dumped (default 10 s)
#   jack_dump_bytes                 # one line per event: its bytes, lower-case hex
#   jack_ports                      # jack_lsp, bounded in time and retried once
#   jack_wait_port REGEX [seconds]  # until jack_lsp lists a matching port (default 30 s:
#                                   # a client starts slowly on a busy machine)
#   jack_client PID                 # a client started by the test: stopped before the server
#   bounded COMMAND...              # COMMAND with the time limit of a program run
#   fail "message"                  # prints the message and the logs, exits 1
#
# JACK keeps its servers' sockets and its table of 8 servers for the whole machine
# in /dev/shm. Run as root, the test runs in mount and process namespaces of its
# own (tests/run_test.sh, which ctest runs every test under): a private /dev/shm,
# so its server shares that table with nobody and can leave nothing behind, and
# only its own processes to see and signal; otherwise the server gets a name no one
# else has (user, process and a random number). Clients are stopped first and the
# server half a second later: a server stopped right after a client went away may
# die of SIGPIPE without giving its slot back. A client is signalled only while it
# is still a running child of the test's shell and the very process that was
# given (its start time): the id of one that ended and was reaped may belong to
# anything by then. Every client call has a time limit. E2E_TMP is a scratch
# directory in TMPDIR (the test's own folder under ctest) removed at the end. A
# test that cannot run (no jackd installed) exits 77 after saying so, which ctest
# counts as a skip. TIMBRIX_E2E_NAMESPACE=off keeps the test in the machine's
# namespaces.

set -u
if [ "$(id -u)" -eq 0 ] && [ -z "${TIMBRIX_E2E_NAMESPACE:-}" ]; then
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../run_test.sh" "" bash "$0" "$@"
fi

E2E_TMP=$(mktemp -d -t timbrix-e2e.XXXXXX)
E2E_LIMIT=${E2E_LIMIT:-120}   # seconds any one program run may take
_jack_pids=()                 # clients and peers, stopped in reverse order
declare -gA _jack_started     # the start time of each process given to jack_client
_jack_server=

bounded() { timeout -k 5 "$E2E_LIMIT" "$@"; }

# The start time of process PID (clock ticks after boot), which a later process
# given the same id does not share.
_jack_start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

# The job (%N) of this shell whose process PID is still running, not yet reaped,
# and, when it was given to jack_client, still that process. bash signals a job's
# processes only while they are in its table unreaped, so `kill %N` cannot reach
# an id that was given back.
_jack_job() {
  local line
  if [ -n "${_jack_started[$1]:-}" ] && [ "$(_jack_start_time "$1")" != "${_jack_started[$1]}" ]; then
    return 1
  fi
  while read -r line; do
    if [[ $line =~ ^\[([0-9]+)\][-+\ ]+([0-9]+)\ +(Running|Stopped) ]] && [ "${BASH_REMATCH[2]}" = "$1" ]; then
      echo "%${BASH_REMATCH[1]}"
      return 0
    fi
  done < <(jobs -l)
  return 1
}

_jack_gone() { ! _jack_job "$1" >/dev/null; }   # ended (reaped), or not this test's

# A client started as "bounded PROGRAM &" is a subshell running the function, with
# timeout as its child: the children go first, or killing the subshell alone would
# leave the program running. Nothing is sent to an id that is not, or no longer,
# a running client of this test.
_jack_stop() {
  local job
  job=$(_jack_job "$1") || return 0
  pkill -TERM -P "$1" 2>/dev/null
  kill -TERM "$job" 2>/dev/null
  for _ in $(seq 100); do _jack_job "$1" >/dev/null || break; sleep 0.05; done
  if _jack_job "$1" >/dev/null; then
    pkill -KILL -P "$1" 2>/dev/null
    kill -KILL "$job" 2>/dev/null
  fi
  wait "$job" 2>/dev/null
}

_jack_cleanup() {
  local i
  for ((i = ${#_jack_pids[@]} - 1; i >= 0; i--)); do _jack_stop "${_jack_pids[$i]}"; done
  if [ -n "$_jack_server" ]; then
    [ ${#_jack_pids[@]} -gt 0 ] && sleep 0.5
    _jack_stop "$_jack_server"
  fi
  rm -rf "$E2E_TMP"
}
trap _jack_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  for log in "$E2E_TMP"/*.log; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}

# A client that ended before it is given here may be reaped already (bash reaps its
# background jobs as they end) and its id free for another: it is marked gone, so
# nothing is ever sent to that id.
jack_client() {
  _jack_pids+=("$1")
  _jack_started[$1]=$(_jack_start_time "$1" || echo gone)
}

# jack_lsp can block for good while another client is activating: each call gets
# three seconds and one more try.
jack_ports() {
  local code
  timeout -k 1 3 jack_lsp "$@" 2>/dev/null && return 0
  code=$?
  [ $code -eq 124 ] || [ $code -eq 137 ] || return $code
  timeout -k 1 3 jack_lsp "$@" 2>/dev/null
}

jack_start() {
  if ! command -v jackd >/dev/null || ! command -v jack_midi_dump >/dev/null; then
    echo "SKIP: jackd or jack_midi_dump not installed"
    exit 77
  fi
  export JACK_NO_START_SERVER=1
  unset JACK_PROMISCUOUS_SERVER
  if [ "${TIMBRIX_E2E_NAMESPACE:-}" = 1 ]; then
    export JACK_DEFAULT_SERVER=timbrix-e2e
  else
    export JACK_DEFAULT_SERVER="timbrix-e2e-$(id -un)-$$-$RANDOM"
  fi
  # A long period (21 ms) and client time limit: on a busy machine a client that
  # misses a short cycle has that cycle's MIDI events dropped. A test that counts
  # every event of a long stream and ends its clients cleanly sets JACK_SYNC=1:
  # the server then waits for a late client instead (but for a client that was
  # killed, too, up to the time limit each cycle).
  # JACK_CLIENT_LIMIT (ms, default 5000) is that time limit. A synchronous server
  # whose client dies without closing holds its cycle for ten times the limit.
  export JACK_PERIOD=${JACK_PERIOD:-1024} JACK_CLIENT_LIMIT=${JACK_CLIENT_LIMIT:-5000}
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$JACK_DEFAULT_SERVER" --no-realtime ${JACK_SYNC:+--sync} -t "$JACK_CLIENT_LIMIT" \
    -d dummy -r 48000 -p "$JACK_PERIOD" \
    >"$E2E_TMP/jackd.log" 2>&1 &
  _jack_server=$!
  _jack_started[$_jack_server]=$(_jack_start_time "$_jack_server")
  for _ in $(seq 100); do
    if _jack_gone "$_jack_server"; then
      wait "$_jack_server" 2>/dev/null
      _jack_server=
      grep -q "Too many servers" "$E2E_TMP/jackd.log" && fail "JACK's server table is full (8 servers on this machine)"
      fail "jackd ended at start"
    fi
    jack_ports >/dev/null && return 0
    sleep 0.1
  done
  fail "jackd did not answer within 10 s"
}

jack_wait_port() {
  local pattern=$1 seconds=${2:-30} until=$((SECONDS + ${2:-30}))
  while [ $SECONDS -le $until ]; do
    jack_ports | grep -Eq "$pattern" && return 0
    sleep 0.1
  done
  fail "no JACK port matching $pattern within $seconds s"
}

# jack_midi_dump sometimes never gets its port up: one more try after 5 s.
jack_dump_start() {
  local client="dump-$$" attempt pid
  JACK_DUMP_FILE="$E2E_TMP/dump.txt"
  JACK_DUMP_PORT="$client:input"
  for attempt in 1 2; do
    stdbuf -oL jack_midi_dump "$client" >"$JACK_DUMP_FILE" 2>"$E2E_TMP/jack_midi_dump.log" &
    pid=$!
    jack_client "$pid"
    for _ in $(seq 50); do
      jack_ports | grep -Eq "^$JACK_DUMP_PORT\$" && return 0
      sleep 0.1
    done
    _jack_stop "$pid"
  done
  fail "jack_midi_dump did not open $JACK_DUMP_PORT"
}

# jack_midi_dump writes "<time>: <hex bytes> <description>"; keep the bytes.
jack_dump_bytes() {
  sed -E 's/^[[:space:]]*[0-9]+:((\s[0-9a-f]{2})+).*/\1/; s/^\s+//' "$JACK_DUMP_FILE"
}

jack_dump_wait() {
  local count=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    [ "$(wc -l <"$JACK_DUMP_FILE")" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "only $(wc -l <"$JACK_DUMP_FILE") of $count MIDI events arrived"
}

# Run on its own, the harness checks itself: a server comes up and a dump listens.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  jack_start
  jack_dump_start
  echo "ok: server $JACK_DEFAULT_SERVER, dump port $JACK_DUMP_PORT"
fi
