# The editor and a "synthesizer" on a private JACK server (tests/e2e/lib/jx8p_peer.py,
# python3-rtmidi): the main menu's MIDI line in each state and as it changes, every
# outcome of the connection check (T), a tone pressed on the synthesizer arriving in
# the main menu and on the Edit Tone screen, with and without unsaved changes, and
# tone parameters moving the Edit Tone screen's controls without anything sent back.
# The editor runs on the real clock: the peer acts when a snapshot shows the editor
# got to the point where the script waits for it.
source "$(dirname "$0")/jacklib.sh"
jack_start
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
PEER="$(dirname "$0")/lib/jx8p_peer.py"
BIN="$E2E_TMP/bin"
mkdir -p "$BIN"
cp "$TIMBRIX_BUILD_DIR/timbrix" "$BIN/" || fail "timbrix not built"

declare -A PEER_PID
peer_start() {   # NAME
  local name=$1
  mkdir -p "$E2E_TMP/$name.cmd"
  rm -f "$E2E_TMP/$name.ready"
  /usr/bin/python3 "$PEER" "$name" "$E2E_TMP/$name.cmd" "$FIXTURE" "$E2E_TMP/$name.received" \
    "$E2E_TMP/$name.ready" >"$E2E_TMP/peer-$name.log" 2>&1 &
  PEER_PID[$name]=$!
  jack_client "${PEER_PID[$name]}"
  for _ in $(seq 100); do [ -f "$E2E_TMP/$name.ready" ] && break; sleep 0.1; done
  jack_wait_port "^$name:out\$" 10
  jack_wait_port "^$name-in:in\$" 10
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
DIFF="/usr/bin/python3 $(dirname "$0")/lib/menu_diff.py"
MENU_PICTURE="$(dirname "$0")/../../docs/images/main-menu.png"
# only_line_differs PNG: the picture is the main menu of docs/images but for the MIDI line.
only_line_differs() {
  $DIFF "$MENU_PICTURE" "$1" ||
    fail "$1 differs from the main menu outside its MIDI line"
}

NAMED='mpu401 midi="jack:jx8p-in:in|jx8p:out"'

# 1. Virtual ports: not connected, then connected by hand while the menu waits; the
#    check finds the tone on channel 5 and U takes the channel over.
peer_start jx8p
editor_start virtual 'mpu401 midi=jack:virtual' "wait 1500
snap virtual.png
wait 5000
snap connected.png
key T
wait 1500
snap listening.png
wait 3000
snap check-tone.png
key u
wait 800
key q"
wait_file "$E2E_TMP/virtual/virtual.png"
timeout 5 jack_connect TIMBRIX:out jx8p-in:in && timeout 5 jack_connect jx8p:out TIMBRIX:in || fail "jack_connect failed"
wait_file "$E2E_TMP/virtual/listening.png"
peer_say jx8p tone 5 5
editor_end virtual
in_order virtual "midi line MIDI: virtual ports TIMBRIX - not connected" "midi line MIDI: jx8p-in:in (JACK)" \
  "connection check" "check tone 1 channel 5 program 0 garbled 0 loop 0 anything 1" "midi channel 5"
grep -q '^C:5' "$E2E_TMP/virtual/TIMBRIX.INI" || fail "virtual: channel 5 not kept"
grep -q '^f0 7d 54 49 4d 42 52 49 58 f7$' "$E2E_TMP/jx8p.received" || fail "virtual: the check's test message was not sent"
grep -q '^f0 41' "$E2E_TMP/jx8p.received" && fail "virtual: the check sent a Roland message"
only_line_differs "$E2E_TMP/virtual/virtual.png"
only_line_differs "$E2E_TMP/virtual/connected.png"
echo "ok: virtual ports not connected, then connected; the check finds channel 5 and U takes it"

# 2. A named port lost while the menu waits, and back.
editor_start named "$NAMED" "wait 1500
snap named.png
wait 5000
snap lost.png
wait 6000
snap back.png
key q"
wait_file "$E2E_TMP/named/named.png"
peer_stop jx8p
wait_file "$E2E_TMP/named/lost.png"
peer_start jx8p
editor_end named
in_order named "midi line MIDI: jx8p-in:in (JACK)" "midi line MIDI port lost - reconnecting" "midi line MIDI: jx8p-in:in (JACK)"
only_line_differs "$E2E_TMP/named/lost.png"
cmp -s "$E2E_TMP/named/named.png" "$E2E_TMP/named/back.png" || fail "named: the line did not come back as it was"
echo "ok: a named port lost and back, shown as it happens"

# 3. The other outcomes of the check, side by side: a program change only, a tone cut
#    short, a MIDI THRU loop, nothing at all.
CHECK="wait 1500
key T
wait 1000
snap listening.png
wait 16000
snap report.png
key x
wait 800
key q"
for p in pc cut loop quiet; do peer_start $p; done
peer_say loop echo on
for p in pc cut loop quiet; do editor_start check-$p "mpu401 midi=\"jack:$p-in:in|$p:out\"" "$CHECK"; done
wait_file "$E2E_TMP/check-pc/listening.png"
peer_say pc program 3 1
wait_file "$E2E_TMP/check-cut/listening.png"
peer_say cut cut 5
for p in pc cut loop quiet; do editor_end check-$p; done
has_trace check-pc "check tone 0 channel 0 program 1 garbled 0 loop 0 anything 1"
has_trace check-cut "check tone 0 channel 0 program 1 garbled 1 loop 0 anything 1"
has_trace check-loop "check tone 0 channel 0 program 0 garbled 0 loop 1 anything 1"
has_trace check-quiet "check tone 0 channel 0 program 0 garbled 0 loop 0 anything 0"
for p in pc cut loop quiet; do lacks_trace check-$p "arrived tone"; done
echo "ok: program change only, cut short, MIDI THRU loop and nothing are told apart"

# 4. Following the synthesizer from the main menu, nothing unsaved: a program change
#    alone does nothing; a tone opens the Edit Tone screen with it; parameters on the
#    editor's channel move controls (on another channel they do not); a tone while the
#    parameters are unsaved warns: declined it changes nothing, taken it replaces the
#    tone. Nothing is sent back.
peer_say jx8p echo off
: >"$E2E_TMP/jx8p.received"
editor_start follow "$NAMED" "wait 1500
snap menu.png
wait 1500
snap after-program.png
wait 2000
snap edit-tone5.png
wait 1500
snap edit-param.png
wait 1500
snap warning.png
key c
wait 1000
snap declined.png
wait 1500
key g
wait 1500
snap edit-tone8.png
key Enter
wait 800
key s
wait 800
keys GOT8
key Enter
wait 1500
key q"
wait_file "$E2E_TMP/follow/menu.png"
peer_say jx8p program 4 1
wait_file "$E2E_TMP/follow/after-program.png"
lacks_trace follow "arrived tone"
peer_say jx8p tone 5 1
wait_file "$E2E_TMP/follow/edit-tone5.png"
peer_say jx8p param 34 99 1
peer_say jx8p param 35 10 2
wait_file "$E2E_TMP/follow/edit-param.png"
peer_say jx8p tone 8 1
wait_file "$E2E_TMP/follow/declined.png"
peer_say jx8p tone 8 1
editor_end follow
in_order follow "arrived tone channel 1" "edit tone" "synth parameter 34" "C(ancel), S(ave), G(et Tone)" \
  "arrived tone declined" "C(ancel), S(ave), G(et Tone)" "arrived tone channel 1"
lacks_trace follow "synth parameter 35"
# The current control (DCO-1 RANGE, 30,30-50,80) blinks: it does not count.
BLINKING="--ignore 25 25 55 85"
$DIFF "$E2E_TMP/follow/edit-param.png" "$E2E_TMP/follow/declined.png" --same $BLINKING ||
  fail "follow: declining changed the screen"
$DIFF "$E2E_TMP/follow/edit-tone5.png" "$E2E_TMP/follow/edit-param.png" --box 40 $BLINKING ||
  fail "follow: not exactly one control moved"
[ "$(file_values "$E2E_TMP/follow/SYX/GOT8.syx")" = "$(tone_values 8)" ] || fail "follow: the saved tone is not factory tone 8"
grep -q '^f0' "$E2E_TMP/jx8p.received" && fail "follow: the editor sent system exclusive: $(grep '^f0' "$E2E_TMP/jx8p.received" | head -3)"
echo "ok: tones and parameters from the synthesizer followed; a program change alone and another channel ignored; nothing sent back"

# 5. A tone arriving in the main menu while the tone is unsaved: the warning; any
#    other key keeps the menu as it was; G takes the tone, which QUIT then warns about.
editor_start unsaved "$NAMED" "wait 1500
key e
wait 800
key Up
wait 300
key Enter
wait 1000
snap menu-modified.png
wait 1500
snap menu-warning.png
key x
wait 1000
snap menu-declined.png
wait 1500
key G
wait 1500
snap edit-tone3.png
key Enter
wait 800
key q
wait 800
key q"
wait_file "$E2E_TMP/unsaved/menu-modified.png"
peer_say jx8p tone 3 1
wait_file "$E2E_TMP/unsaved/menu-declined.png"
peer_say jx8p tone 3 1
editor_end unsaved
in_order unsaved "edit tone" "C(ancel), S(ave), G(et Tone)" "arrived tone declined" "C(ancel), S(ave), G(et Tone)" \
  "arrived tone channel 1" "edit tone" "C(ancel), S(ave), Q(uit)"
cmp -s "$E2E_TMP/unsaved/menu-modified.png" "$E2E_TMP/unsaved/menu-declined.png" || fail "unsaved: declining changed the menu"
cmp -s "$E2E_TMP/unsaved/menu-modified.png" "$E2E_TMP/unsaved/menu-warning.png" && fail "unsaved: no warning drawn"
echo "ok: an unsaved tone is warned about in the main menu; declined nothing changes, taken it is shown"
