# A private JACK server for end-to-end tests, with jack_midi_dump listening on it.
#
# Use from a test script:
#   source "$(dirname "$0")/jacklib.sh"
#   jack_start                      # dummy-driver server under a private name; exports
#                                   # JACK_DEFAULT_SERVER so every client uses it
#   jack_dump_start                 # jack_midi_dump on its own port; sets JACK_DUMP_PORT
#                                   # (e.g. "dump-1234:input") and JACK_DUMP_FILE
#   ... run the program, its MIDI bound to "jack:$JACK_DUMP_PORT|" ...
#   jack_dump_wait 32 [seconds]     # until that many events were dumped (default 10 s)
#   jack_dump_bytes                 # one line per event: its bytes, lower-case hex
#   jack_wait_port REGEX [seconds]  # until jack_lsp lists a matching port
#   fail "message"                  # prints the message and the logs, exits 1
# The server is named timbrix-e2e-N, the first of N = 1..6 that is free.
# Everything started here is stopped when the script exits, also on failure or a
# signal. E2E_TMP is a scratch directory removed at the end. A test that cannot run
# (no jackd installed) exits 0 after saying so.

set -u
E2E_TMP=$(mktemp -d /tmp/timbrix-e2e.XXXXXX)
_jack_pids=()

_jack_gone() {   # ended, or ended and not yet reaped
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [[ -z "$state" || "$state" == Z* ]]
}

_jack_stop() {
  kill "$1" 2>/dev/null
  for _ in $(seq 100); do _jack_gone "$1" && break; sleep 0.05; done
  _jack_gone "$1" || kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

_jack_cleanup() {
  for ((i = ${#_jack_pids[@]} - 1; i >= 0; i--)); do _jack_stop "${_jack_pids[$i]}"; done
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

jack_start() {
  if ! command -v jackd >/dev/null || ! command -v jack_midi_dump >/dev/null; then
    echo "SKIP: jackd or jack_midi_dump not installed"
    exit 0
  fi
  # Server names come from a small pool: JACK keeps a fixed number of server slots,
  # and a slot left behind by a server that died is only taken back under its name.
  export JACK_NO_START_SERVER=1
  local slot pid
  for slot in 1 2 3 4 5 6; do
    export JACK_DEFAULT_SERVER="timbrix-e2e-$slot"
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 \
      >"$E2E_TMP/jackd.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      if _jack_gone "$pid"; then wait "$pid" 2>/dev/null; pid=; break; fi
      # (the answer must come from our server, not one of the same name that was there)
      if jack_lsp >/dev/null 2>&1 && sleep 0.3 && ! _jack_gone "$pid"; then _jack_pids+=("$pid"); return 0; fi
      sleep 0.1
    done
    [ -n "$pid" ] && { _jack_pids+=("$pid"); fail "jackd did not answer within 10 s"; }
    grep -q "already active\|Too many servers" "$E2E_TMP/jackd.log" || fail "jackd ended at start"
  done
  fail "no free JACK server name"
}

jack_wait_port() {
  local pattern=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    jack_lsp 2>/dev/null | grep -Eq "$pattern" && return 0
    sleep 0.1
  done
  fail "no JACK port matching $pattern"
}

jack_dump_start() {
  local client="dump-$$"
  JACK_DUMP_FILE="$E2E_TMP/dump.txt"
  JACK_DUMP_PORT="$client:input"
  stdbuf -oL jack_midi_dump "$client" >"$JACK_DUMP_FILE" 2>"$E2E_TMP/jack_midi_dump.log" &
  _jack_pids+=($!)
  jack_wait_port "^$JACK_DUMP_PORT\$"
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
