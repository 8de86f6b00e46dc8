# A bank restore of the real editor into vjx8p on the private JACK server of
# tests/e2e/jacklib.sh, with a capture of the editor's output beside vjx8p
# (jack_midi_dump: each message's frame, the moment a synthesizer plays it). Source after jacklib.sh and lib/vjx8p_editor.sh,
# with vjx8p started (vjx8p_start) and its port up:
#   restore_wire_run NAME    in $E2E_TMP/NAME: timbrix headless on the real clock
#                            restores the factory bank from its bank page (S, Y),
#                            then loads the bank's first tone (L) at once; ends with
#                            the capture's log in $E2E_TMP/NAME/capture.txt
#   restore_wire_figures NAME [OPTIONS]   that log's figures (restore_wire.py figures)
#   restore_wire_check       a restore whose every silence is at least 47 ms and whose
#                            whole is within 1.08 times its floor; vjx8p then holds
#                            the bank
RESTORE_WIRE_PY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/restore_wire.py"
RESTORE_WIRE_BANK="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"

restore_wire_run() {
  local work="$E2E_TMP/$1" capture editor
  mkdir -p "$work/syx"
  cp "$RESTORE_WIRE_BANK" "$work/syx/FACTORY.syx"
  stdbuf -oL jack_midi_dump -a capture >"$work/capture.txt" 2>"$work/capture.log" &
  capture=$!
  jack_client "$capture"
  jack_wait_port '^capture:input$'
  # The restore begins once the capture listens to the editor too.
  cat >"$work/script.txt" <<EOF
await trace main menu ready
await file $work/linked
key L
await trace load tone listing
key B
await trace bank page
key S
await input
key Y
await 60000 trace bank restore done
key L
await trace bank tone load
await input
key Esc
await input
key Esc
await input
key Q
EOF
  (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_SCRIPT_IDLE_EXIT=5000 JXP_TRACE=1 \
    JXP_MACHINE='mpu401 midi="jack:vjx8p:in|"' exec timeout -k 5 "$E2E_LIMIT" "$TIMBRIX_BUILD_DIR/timbrix" -Psyx/ \
    </dev/null >timbrix.log 2>&1) &
  editor=$!
  jack_client "$editor"
  jack_wait_port '^TIMBRIX:out$'
  bounded jack_connect TIMBRIX:out capture:input >/dev/null 2>&1
  jack_ports -c TIMBRIX:out | grep -qx '   capture:input' || fail "$1: the capture is not connected to the editor"
  touch "$work/linked"
  wait "$editor" || fail "$1: timbrix ended with exit code $?"
  grep -q "trace: bank restore done 32" "$work/timbrix.log" || fail "$1: not all 32 tones sent"
  # The last messages reach the capture within a period or two of the editor's end.
  local want=$((32 + 64 + 8))
  for _ in $(seq 100); do [ "$(wc -l <"$work/capture.txt")" -ge $want ] && break; sleep 0.05; done
  # jack_midi_dump closes its client on SIGINT (SIGTERM would leave its port behind
  # for the next run's capture).
  local job
  job=$(_jack_job "$capture") && kill -INT "$job" 2>/dev/null
  for _ in $(seq 100); do _jack_gone "$capture" && break; sleep 0.05; done
  _jack_stop "$capture"
}

restore_wire_figures() {
  local name=$1
  shift
  /usr/bin/python3 "$RESTORE_WIRE_PY" figures "$E2E_TMP/$name/capture.txt" "$RESTORE_WIRE_BANK" 50 "$@"
}

restore_wire_check() {
  restore_wire_run restore
  restore_wire_figures restore --least 47 --longest 1.08 || fail "the restore's pauses on the line"
  echo "save $E2E_TMP/memory.syx" >&3
  for _ in $(seq 100); do [ -s "$E2E_TMP/memory.syx" ] && break; sleep 0.1; done
  cmp -s "$E2E_TMP/memory.syx" "$RESTORE_WIRE_BANK" || fail "vjx8p's memory is not the bank"
}
