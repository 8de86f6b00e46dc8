# Shared by the knobs_jack_* tests: on the follow_synth_jack_* harness (a private
# JACK server, python3-rtmidi peers, the editor headless on the real clock), vjx8p
# as the synthesizer on the editor's named ports and a peer "knobs" as a MIDI
# controller whose output feeds the editor's input beside vjx8p's.
#   vjx8p_up                    vjx8p on the server, its commands on descriptor 3
#   vjx8p_values FIELD          its state's "edit" or "patch" values, as numbers
#   vjx8p_value_is N V          edit value N (0..58) is V now
#   wait_vjx8p N V [seconds]    until it is
#   controller_feeds_editor     knobs:out connected to TIMBRIX:in, once the editor is there
#   editor_output_logged        TIMBRIX:out connected to the knobs peer's input as well
#   count_sent N                the tone-parameter messages for N that input received
#   wait_until SECONDS WHAT COMMAND...   until COMMAND succeeds
source "$(dirname "${BASH_SOURCE[0]}")/follow_synth.sh"

VJX8P_MACHINE='mpu401 midi="jack:vjx8p:in|vjx8p:out"'

vjx8p_up() {
  mkfifo "$E2E_TMP/vjx8p.commands"
  bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --no-audio-connect <"$E2E_TMP/vjx8p.commands" >"$E2E_TMP/vjx8p.log" 2>&1 &
  jack_client $!
  exec 3>"$E2E_TMP/vjx8p.commands"
  jack_wait_port '^vjx8p:in$'
}

_dumps=0
vjx8p_values() {
  _dumps=$((_dumps + 1))
  local state="$E2E_TMP/state-$_dumps.json"
  echo "dump $state" >&3
  for _ in $(seq 100); do [ -s "$state" ] && break; sleep 0.05; done
  /usr/bin/python3 -c 'import json, sys; print(" ".join(str(b) for b in bytes.fromhex(json.load(open(sys.argv[1]))[sys.argv[2]])))' \
    "$state" "$1" 2>/dev/null
}
vjx8p_value_is() { local v=($(vjx8p_values edit)); [ "${v[$1]:-}" = "$2" ]; }
wait_vjx8p() {   # N V [seconds]
  local until=$((SECONDS + ${3:-10}))
  until vjx8p_value_is "$1" "$2"; do
    [ $SECONDS -le $until ] || { local v=($(vjx8p_values edit)); fail "vjx8p: value $1 is ${v[$1]:-none}, not $2"; }
    sleep 0.05
  done
}

wait_until() {
  local until=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do [ $SECONDS -le $until ] || fail "no $what within the time limit"; sleep 0.05; done
}

controller_feeds_editor() {
  jack_wait_port '^TIMBRIX:in$'
  timeout 5 jack_connect knobs:out TIMBRIX:in || fail "jack_connect knobs:out TIMBRIX:in failed"
}

# What the editor sent, as the knobs peer's input logs it (TIMBRIX:out connected there).
editor_output_logged() {
  jack_wait_port '^TIMBRIX:out$'
  timeout 5 jack_connect TIMBRIX:out knobs-in:in || fail "jack_connect TIMBRIX:out knobs-in:in failed"
}
count_sent() { grep -c "^f0 41 36 00 21 20 01 $(printf '%02x' "$1") " "$E2E_TMP/knobs.received"; }
