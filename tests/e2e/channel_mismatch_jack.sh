# The channel mismatch line, end to end: vjx8p on channel 5 and a python3-rtmidi
# "synthesizer" on channel 5 on a private JACK server, the editor on channel 1 in a
# real window under a private Xvfb. Every step waits for the editor's trace or
# vjx8p's counters; keys are typed by xdotool only once the editor waits for them.
#   1. a program change in the main menu shows the line there; U takes channel 5
#      (kept in TIMBRIX.INI) and the line goes;
#   2. a tone parameter on the Edit Tone screen shows the line there (with J), and
#      moves nothing;
#   3. a tone button on vjx8p opens Edit Tone with the line at once; an edit then
#      is ignored by vjx8p; after J the next edit is taken.
# vjx8p's counters count every message: the server waits for a late client rather
# than drop a cycle's events.
export JACK_SYNC=1
source "$(dirname "$0")/lib/follow_synth.sh"
source "$(dirname "$0")/lib/xvfb.sh"
RUNNING=   # the editor in its window until it has ended and been waited for
trap '[ -n "$RUNNING" ] && _jack_stop "$RUNNING"; _jack_cleanup; _xvfb_stop' EXIT
xvfb_start "$E2E_TMP"

VJX8P_CMD="$E2E_TMP/vjx8p.cmd"
mkfifo "$VJX8P_CMD"
cp "$FIXTURE" "$E2E_TMP/bank.syx"
bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --channel 5 --no-audio-connect --bank "$E2E_TMP/bank.syx" <"$VJX8P_CMD" \
  >"$E2E_TMP/vjx8p.log" 2>&1 &
jack_client $!
exec 7>"$VJX8P_CMD"   # vjx8p's commands; held open for the whole test
jack_wait_port '^vjx8p:out$' 30
peer_start jx8p

# vjx8p_counter NAME: one of vjx8p's counters now (received, parameters, ignored, ...),
# from a dump into a new file (it runs in $(...): a count of the calls would be lost).
vjx8p_counter() {
  local file
  file=$(mktemp -u "$E2E_TMP/state-XXXXXX.json")
  echo "dump $file" >&7
  wait_file "$file"
  /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["counters"][sys.argv[2]])' "$file" "$1"
}
# vjx8p_wait_counter NAME VALUE: until the counter has reached VALUE (20 s at most).
vjx8p_wait_counter() {
  local value
  for _ in $(seq 200); do
    value=$(vjx8p_counter "$1")
    [ "$value" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "vjx8p's $1 count stays at $value, short of $2"
}

# window_editor NAME: timbrix on channel 1 in a window, its MIDI on vjx8p's ports and
# the peer's output joined to its input, once its main menu is up.
WINDOW=
window_editor() {
  local work="$E2E_TMP/$1"
  mkdir -p "$work/SYX"
  (cd "$work" && unset JXP_VIDEO && JXP_SCALE=1 JXP_TRACE=1 JXP_MACHINE='mpu401 midi="jack:vjx8p:in|vjx8p:out"' \
    bounded "$BIN/timbrix" -PSYX/ -C1 </dev/null >timbrix.log 2>&1; echo $? >exit.code) &
  EDITOR_PID[$1]=$!
  RUNNING=$!
  wait_trace "$1" "main menu ready"
  WINDOW=$(xvfb_window TIMBRIX 20) || fail "$1: no TIMBRIX window"
  xdo windowfocus "$WINDOW" 2>/dev/null
  jack_wait_port '^TIMBRIX:in$' 30
  timeout 5 jack_connect jx8p:out TIMBRIX:in || fail "$1: jack_connect failed"
  # The editor connects vjx8p's output to its input itself, once it has seen the port.
  for _ in $(seq 300); do
    jack_ports -c | grep -A3 '^vjx8p:out$' | grep -Eq '^ +TIMBRIX:in$' && return 0
    sleep 0.1
  done
  fail "$1: vjx8p:out never reached TIMBRIX:in"
}
window_editor_end() {   # NAME: waits for the editor to end and wants exit code 0
  wait "${EDITOR_PID[$1]}"
  RUNNING=
  [ "$(cat "$E2E_TMP/$1/exit.code")" = 0 ] || { tail -20 "$E2E_TMP/$1/timbrix.log" >&2; fail "$1: timbrix failed"; }
}
press() { xdo key --window "$WINDOW" "$@" || fail "xdotool could not type $*"; }
# The key that ends the editor: its window may be gone before the key's release is sent.
press_last() { xdo key --window "$WINDOW" "$1" 2>/dev/null; }
# wait_trace NAME EVENT: until the editor's trace has the line (20 s at most).
wait_trace() {
  for _ in $(seq 400); do
    traces "$1" 2>/dev/null | grep -qxF "$2" && return 0
    [ -s "$E2E_TMP/$1/exit.code" ] && break
    sleep 0.05
  done
  tail -5 "$E2E_TMP/$1/timbrix.log" >&2
  fail "$1: no trace \"$2\" in: $(traces "$1" | tr '\n' '|')"
}
LINE_MENU="mismatch line JX-8P sends on channel 5, the editor uses 1: press U to use 5"
LINE_EDIT="mismatch line JX-8P sends on channel 5, the editor uses 1: press J to use 5"

# 1. The main menu: a program change from channel 5.
window_editor menu
lacks_trace menu "mismatch line"
peer_say jx8p program 3 5
wait_trace menu "$LINE_MENU"
press u
wait_trace menu "mismatch line gone"
press_last q
window_editor_end menu
in_order menu "main menu ready" "$LINE_MENU" "midi channel 5" "mismatch line gone"
grep -q '^C:5' "$E2E_TMP/menu/TIMBRIX.INI" || fail "menu: channel 5 not kept"
echo "ok: a program change from channel 5 shows the line in the main menu; U takes channel 5"

# 2. Edit Tone: a tone parameter from channel 5.
window_editor param
press e
wait_trace param "edit tone"
peer_say jx8p param 34 99 5
wait_trace param "$LINE_EDIT"
press Return
wait_trace param "$LINE_MENU"   # back in the menu, with the menu's key
press_last q
window_editor_end param
lacks_trace param "synth parameter"
echo "ok: a tone parameter from channel 5 shows the line on Edit Tone and moves nothing"

# 3. A tone button on vjx8p: program change and whole tone on channel 5.
window_editor tone
echo "tone 3" >&7
wait_trace tone "$LINE_EDIT"
in_order tone "arrived tone channel 5" "edit tone" "$LINE_EDIT"
ignored=$(vjx8p_counter ignored)
parameters=$(vjx8p_counter parameters)
press Up   # an edit of DCO-1 RANGE, sent on channel 1
vjx8p_wait_counter ignored $((ignored + 1))
[ "$(vjx8p_counter parameters)" = "$parameters" ] || fail "tone: vjx8p took an edit on channel 1"
received=$(vjx8p_counter received)
press j
wait_trace tone "mismatch line gone"
vjx8p_wait_counter received $((received + 32))   # all notes off on every channel, twice
ignored=$(vjx8p_counter ignored)
press Down   # the next edit, on channel 5
vjx8p_wait_counter parameters $((parameters + 1))
[ "$(vjx8p_counter ignored)" = "$ignored" ] || fail "tone: vjx8p ignored the edit after J"
press Return q   # back to the menu, and QUIT: the tone from vjx8p is unsaved, so it asks
wait_trace tone "C(ancel), S(ave), Q(uit)"
press_last q
window_editor_end tone
in_order tone "$LINE_EDIT" "midi channel 5" "mismatch line gone"
grep -q '^C:5' "$E2E_TMP/tone/TIMBRIX.INI" || fail "tone: channel 5 not kept"
echo "ok: a tone from vjx8p on channel 5 opens Edit Tone with the line; after J vjx8p takes the edits"
