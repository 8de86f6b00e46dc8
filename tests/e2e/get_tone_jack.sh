# GET TONE end to end: the installed timbrix starts the installed syxdump beside it,
# both on the same JACK port of a synthesizer that sends a tone once the utility
# listens: the virtual JX-8P (vjx8p) with a tone button pressed, or a python peer
# where a message the instrument never sends first is the point (a patch message in
# front of the tone) or nothing is sent at all. The tone comes back into the
# editor; a leftover hand-over file,
# a missing utility, a key pressed while the utility waits and the utility's first
# run (it writes its settings file with the editor's card and goes on) are handled
# as the editor promises.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/get_tone.sh"
jack_start

# The install layout: both programs side by side (copied, so that nothing is
# written into the build tree).
BIN="$E2E_TMP/inst/bin"
mkdir -p "$BIN"
cp "$TIMBRIX_BUILD_DIR/timbrix" "$TIMBRIX_BUILD_DIR/syxdump" "$BIN"/ || fail "timbrix and syxdump not built"
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"

# The synthesizer: JACK client "synth" with port "out". Mode "tone N" sends the
# whole-tone message of factory tone N, "patch N" a patch message followed by it,
# "silent" nothing. It sends once the utility listens: the utility creates the
# (empty) temporary file of the hand-over file right before it waits for the first
# byte, and from then on what arrives is kept, so the peer watches the sysex
# directory for that file.
cat >"$E2E_TMP/synth.py" <<'PY'
import os, signal, subprocess, sys, time
import rtmidi
# Stopped by the test: the client closes on the way out, since one that vanishes
# keeps the server waiting out its client timeout (5 s).
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
mode, number, fixture, ready, syx_dir = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
bank = open(fixture, "rb").read()
tone = bank[78 * (number - 1):78 * (number - 1) + 67]
patch = bytes([0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 0x7F, 1, 0x10, 2, 1, 3, 0x20, 4, 0, 5, 1, 6, 0x55, 0xF7])
out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="synth")
out.open_virtual_port("out")
open(ready, "w").close()

def utility_listens():
    try:
        names = [n for n in os.listdir(syx_dir) if n.lower().startswith(".jxptmp-getsysex.syx-")]
        return any(os.path.getsize(os.path.join(syx_dir, n)) == 0 for n in names)
    except OSError:
        return False

def connected():   # the utility's input (not only the editor's) is connected to synth:out
    try:
        ports = subprocess.run(["jack_lsp", "-c", "synth:out"], capture_output=True, text=True, timeout=3).stdout
    except subprocess.TimeoutExpired:
        return False
    return "SYXDUMP" in ports

# What is sent before the utility's connection is live is lost: wait for both.
deadline = time.time() + 60
while mode != "silent" and not (utility_listens() and connected()) and time.time() < deadline:
    time.sleep(0.02)
if mode == "patch":
    out.send_message(list(patch))
if mode in ("tone", "patch"):
    out.send_message(list(tone))
try:
    time.sleep(60)    # stays until the test stops it
finally:
    out.close_port()
    del out
PY

SYNTH_PID=
synth_start() {   # mode number work-name (the peer watches $E2E_TMP/NAME/syx)
  if [ -n "$SYNTH_PID" ]; then
    _jack_stop "$SYNTH_PID"
    SYNTH_PID=
    # The new peer must get the name "synth" again, so the old one must be gone.
    for _ in $(seq 100); do jack_ports | grep -q '^synth:' || break; sleep 0.1; done
  fi
  rm -f "$E2E_TMP/synth.ready"
  mkdir -p "$E2E_TMP/$3/syx"
  /usr/bin/python3 "$E2E_TMP/synth.py" "$1" "$2" "$FIXTURE" "$E2E_TMP/synth.ready" "$E2E_TMP/$3/syx" \
    >"$E2E_TMP/synth.log" 2>&1 &
  SYNTH_PID=$!
  jack_client "$SYNTH_PID"
  for _ in $(seq 100); do [ -f "$E2E_TMP/synth.ready" ] && break; sleep 0.1; done
  jack_wait_port '^synth:out$' 30 || fail "synthesizer peer did not start as synth:out"
}

# vjx8p_start NUMBER NAME: the virtual JX-8P with the factory bank in place of the
# peer, its commands on descriptor 3; once the utility of $E2E_TMP/NAME listens and
# is connected to vjx8p:out, tone button NUMBER is pressed on it (a program change
# and the whole-tone message, as the instrument sends them). The editor's MIDI goes
# to vjx8p:out from then on.
vjx8p_start() {
  local number=$1 syx="$E2E_TMP/$2/syx"
  mkdir -p "$syx"
  mkfifo "$E2E_TMP/vjx8p.commands"
  bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --bank "$FIXTURE" --no-audio-connect \
    <"$E2E_TMP/vjx8p.commands" >"$E2E_TMP/vjx8p.log" 2>&1 &
  jack_client $!
  exec 3>"$E2E_TMP/vjx8p.commands"
  jack_wait_port '^vjx8p:out$' 30
  PEER_OUT=vjx8p:out
  press_when_listening "$number" "$syx"
}

PEER_OUT=synth:out
# run_editor NAME SCRIPT [switches]: the installed editor in a fresh work directory
# $E2E_TMP/NAME holding an empty sysex directory "syx"; its machine is $MACHINE when
# set, else the synthesizer's port by name; the clock is virtual unless CLOCK_SETTING
# says otherwise (an assignment, or empty for the real clock).
run_editor() {
  local name=$1 script=$2
  shift 2
  WORK="$E2E_TMP/$name"
  mkdir -p "$WORK/syx"
  printf '%s\n' "$script" >"$WORK/script.txt"
  (cd "$WORK" && bounded env JXP_VIDEO=headless ${CLOCK_SETTING-JXP_CLOCK=virtual} JXP_SCRIPT=script.txt \
    JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 JXP_CONSOLE_TEXT=console.txt \
    JXP_MACHINE="${MACHINE:-mpu401 midi=\"jack:|$PEER_OUT\"}" "$BIN/timbrix" "$@" </dev/null >timbrix.log 2>&1)
  local code=$?
  [ $code -eq 0 ] || { cat "$WORK/timbrix.log" >&2; fail "$name: timbrix exit code $code"; }
}

tone_values() {   # number: bytes 7..65 of factory tone N, hex
  od -An -v -tx1 -j $((78 * ($1 - 1) + 7)) -N 59 "$FIXTURE" | tr -d ' \n'
}
file_values() {   # file: bytes 7..65, hex
  od -An -v -tx1 -j 7 -N 59 "$1" | tr -d ' \n'
}
handover_gone() { [ -z "$(ls "$WORK/syx" | grep -i '^getsysex\.syx$')" ]; }
warned_on_quit() { grep -q "trace: C(ancel), S(ave), Q(uit)" "$WORK/timbrix.log"; }

# After GET TONE: the Edit Tone screen, then QUIT (expecting its warning), S(ave),
# the name, Enter; the save with purpose q ends the program. The script's first two
# waits: before G, and for the utility to fetch.
fetch_and_save() {
  printf '%s\n' "wait $1" "key g" "wait $2" "key e" \
    "wait 800" "snap edit.png" "key Enter" "wait 800" "key q" "wait 500" "key S" "wait 800" \
    "keys GOT1" "key Enter" "wait 1500" "key q" "wait 500" "key q"
}
FETCH_AND_SAVE=$(fetch_and_save 1000 20000)

# 1. First run of the utility: it writes its settings file with the editor's card,
# says so and waits for a dump (none comes here); a key ends the wait.
synth_start silent 0 first-run
rm -f "$BIN/syxdump.ini"
run_editor first-run "wait 1000
key g
wait 2000
key x
wait 20000
key q"
[ -f "$BIN/syxdump.ini" ] || fail "first run: the utility wrote no settings file"
grep -q "^Irq=-1" "$BIN/syxdump.ini" || fail "first run: the settings are not the editor's card: $(cat "$BIN/syxdump.ini")"
tr -d '\n' <"$WORK/console.txt" | grep -q "syxdump.ini created with the editor's settings.Start dump of sysex data" ||
  fail "first run: console shows $(cat "$WORK/console.txt")"
handover_gone || fail "first run: a hand-over file came back"
warned_on_quit && fail "first run: QUIT warned, the cleared tone counts as modified"
sed -i 's/^Timeout=1000/Timeout=300/' "$BIN/syxdump.ini"
echo "ok: the first run writes the utility's settings with the editor's card and waits for a dump"

# 2. The tone comes in from tone button 5 of the virtual JX-8P; a leftover hand-over
# file (other tone, other case) goes first.
_jack_stop "$SYNTH_PID"
SYNTH_PID=
vjx8p_start 5 fetch
head -c $((78 * 9 + 67)) "$FIXTURE" | tail -c 67 >"$E2E_TMP/leftover"
mv "$E2E_TMP/leftover" "$E2E_TMP/fetch/syx/GETSYSEX.SYX"   # never seen empty by the peer
run_editor fetch "$FETCH_AND_SAVE"
grep -q "trace: get tone" "$WORK/timbrix.log" || fail "fetch: GET TONE did not run"
grep -q "Data saved in file" "$WORK/console.txt" || fail "fetch: the utility saved nothing: $(cat "$WORK/console.txt")"
handover_gone || fail "fetch: the hand-over file is still there"
warned_on_quit || fail "fetch: QUIT did not warn about the fetched tone"
[ -f "$WORK/syx/GOT1.syx" ] || fail "fetch: SAVE TONE wrote no GOT1.syx ($(ls "$WORK/syx"))"
[ "$(stat -c %s "$WORK/syx/GOT1.syx")" -eq 89 ] || fail "fetch: the saved file is not 89 bytes"
[ "$(file_values "$WORK/syx/GOT1.syx")" = "$(tone_values 5)" ] || fail "fetch: the saved tone is not factory tone 5"
cp "$WORK/edit.png" "$E2E_TMP/edit-tone5.png"
echo "ok: GET TONE brings tone 5 in, over a leftover hand-over file; QUIT warns; SAVE TONE has it"

# 3. A patch message in front of the whole tone: the whole tone's values.
PEER_OUT=synth:out
synth_start patch 8 patch-first
run_editor patch-first "$FETCH_AND_SAVE"
handover_gone || fail "patch first: the hand-over file is still there"
[ "$(file_values "$WORK/syx/GOT1.syx")" = "$(tone_values 8)" ] || fail "patch first: the saved tone is not factory tone 8"
# The Edit Tone screen shows the fetched name: its name column differs between the
# two tones and from the cleared tone's (below).
cp "$WORK/edit.png" "$E2E_TMP/edit-tone8.png"
echo "ok: a patch message in front still gives the whole tone"

# 4. A key pressed while the utility waits ends it: nothing comes back, the cleared
# tone stays unmodified (a second GET TONE asks no question), and it is saved as
# the cleared tone.
synth_start silent 0 key-quits
run_editor key-quits "wait 1000
key g
wait 2000
snap console.png
key x
wait 20000
key g
wait 1200
key x
wait 20000
key e
wait 800
snap edit.png
key Enter
wait 800
key s
wait 800
keys EMPTY
key Enter
wait 1500
key q"
[ "$(grep -c "trace: get tone" "$WORK/timbrix.log")" -eq 2 ] || fail "key quits: the second GET TONE did not go ahead at once"
grep -q "G(et Tone)" "$WORK/timbrix.log" && fail "key quits: the second GET TONE warned"
grep -q "Start dump of sysex data, or press any key to quit" "$WORK/console.txt" || fail "key quits: console shows $(cat "$WORK/console.txt")"
handover_gone || fail "key quits: a hand-over file came back"
cleared=$( (printf '20%.0s' $(seq 10); for i in $(seq 49); do case $i in 4|10|11) printf 40 ;; *) printf 00 ;; esac; done) )
[ "$(file_values "$WORK/syx/EMPTY.syx")" = "$cleared" ] || fail "key quits: the editor does not hold the cleared tone"
cp "$WORK/console.png" "$E2E_TMP/console-waiting.png"
cp "$WORK/edit.png" "$E2E_TMP/edit-cleared.png"
echo "ok: a key while the utility waits ends it; the cleared tone stays, not modified"

# The name column of the Edit Tone screen (x 540..639) tells the three tones apart.
names() { convert "$1" -crop 100x480+540+0 +repage -depth 8 gray:- | md5sum; }
[ "$(names "$E2E_TMP/edit-tone5.png")" != "$(names "$E2E_TMP/edit-tone8.png")" ] &&
  [ "$(names "$E2E_TMP/edit-tone5.png")" != "$(names "$E2E_TMP/edit-cleared.png")" ] ||
  fail "the Edit Tone screen's name column does not follow the fetched tone"

# 5. A utilityPath naming a missing program: the path and " not found !", and the
# key pressed there is the main menu's next command (q ends the program; if the
# key were swallowed the script would run dry and the program end with code 99).
run_editor missing "wait 1000
key g
wait 1000
snap missing.png
key q" '-UNOSUCH\SYXDUMP.EXE'
expected=$(printf '%s\n' 'NOSUCH\SYXDUMP.EXE not found !' '' 'Please press a key to return to TIMBRIX ...')
[ "$(cat "$WORK/console.txt")" = "$expected" ] || fail "missing: console shows $(cat "$WORK/console.txt")"
grep -q "Thank you for using TIMBRIX" "$WORK/timbrix.log" || fail "missing: the key did not reach the main menu"
echo "ok: a missing utility is reported and the key goes to the main menu"

# 6. Virtual ports, connected to the synthesizer only after the editor started: the
# utility listens to what they are connected to when GET TONE starts. The script
# holds G until the connection is made.
synth_start tone 12 virtual
(for _ in $(seq 100); do
  jack_ports | grep -q '^TIMBRIX:in$' &&
    { timeout 5 jack_connect synth:out TIMBRIX:in && touch "$E2E_TMP/virtual.connected"; exit; }
  sleep 0.05
done) &
connector=$!
MACHINE='mpu401 midi=jack:virtual' run_editor virtual "await 60000 file $E2E_TMP/virtual.connected
$FETCH_AND_SAVE"
wait "$connector"
grep -q "Data saved in file" "$WORK/console.txt" || fail "virtual: the utility saved nothing: $(cat "$WORK/console.txt")"
[ "$(file_values "$WORK/syx/GOT1.syx")" = "$(tone_values 12)" ] || fail "virtual: the saved tone is not factory tone 12"
echo "ok: GET TONE on virtual ports connected after start-up brings tone 12 in"
