# Shared by the tests that start the editor and vjx8p on a private JACK server in
# either order (source after tests/e2e/jacklib.sh, in $E2E_TMP):
#   vjx8p_start                 vjx8p on the server, its commands on descriptor 3
#   vjx8p_counter NAME          one of vjx8p's message counts ("parameters", ...)
#   editor_start MACHINE        timbrix headless on the real clock, in the background
#                               ($editor: its timeout, which passes SIGTERM on):
#                               Edit Tone after its main menu, then one value up and
#                               down again every quarter of a second until it is ended
#   wait_until SECONDS WHAT COMMAND...   until COMMAND succeeds
#   traced EVENT                the editor's trace holds EVENT
#   linked                      the editor's output goes to vjx8p:in
#   edits_arrived               vjx8p received an edit
#   keys_typed                  how many keys the editor's script has typed

vjx8p_start() {
  mkfifo "$E2E_TMP/vjx8p.commands"
  bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --no-audio-connect <"$E2E_TMP/vjx8p.commands" >"$E2E_TMP/vjx8p.log" 2>&1 &
  jack_client $!
  exec 3>"$E2E_TMP/vjx8p.commands"
}

# Each call asks for a dump into a new file: it runs in $(...), where a counter of
# the calls would not outlive the call, and an old file would give an old count.
vjx8p_counter() {
  local state
  state=$(mktemp -u "$E2E_TMP/state-XXXXXX.json")
  echo "dump $state" >&3
  for _ in $(seq 150); do [ -s "$state" ] && break; sleep 0.1; done
  /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["counters"][sys.argv[2]])' \
    "$state" "$1" 2>/dev/null || echo none
}

editor_start() {
  {
    echo "wait 3000"
    echo "key e"
    echo "wait 800"
    echo "pace 250"
    for _ in $(seq 300); do echo "key Up"; echo "key Down"; done
  } >"$E2E_TMP/script.txt"
  mkdir -p "$E2E_TMP/SYX"
  (cd "$E2E_TMP" && JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT=script.txt JXP_SCRIPT_KEY_TIMES=1 JXP_MACHINE="$1" \
    exec timeout -k 5 "$E2E_LIMIT" "$TIMBRIX_BUILD_DIR/timbrix" -PSYX/ </dev/null >timbrix.log 2>&1) &
  editor=$!
  jack_client "$editor"
}

wait_until() {
  local until=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do [ $SECONDS -le $until ] || fail "no $what within the time limit"; sleep 0.05; done
}
traced() { grep -qxF "trace: $1" "$E2E_TMP/timbrix.log"; }
linked() { jack_ports -c TIMBRIX:out | grep -qx '   vjx8p:in'; }
edits_arrived() { [ "$(vjx8p_counter parameters)" != 0 ]; }
keys_typed() { grep -c "^script key at" "$E2E_TMP/timbrix.log"; }
