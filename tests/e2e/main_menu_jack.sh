# The main menu's MIDI through a real JACK server: NEW TONE sends the cleared
# whole tone on the current channel; MIDI CHANNEL first sends all notes off on
# every channel, twice; after the change NEW TONE goes out on the new channel.
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

cd "$E2E_TMP"
cat >script.txt <<'SCRIPT'
pace 300
wait 1000
key n
key Enter
key m
key n
key Enter
key q
SCRIPT
JXP_VIDEO=headless JXP_SCRIPT=script.txt JXP_MACHINE="mpu401 base=330 midi=\"jack:$JACK_DUMP_PORT|\"" \
  bounded "$TIMBRIX_BUILD_DIR/timbrix" </dev/null >"$E2E_TMP/timbrix.log" 2>&1 || fail "timbrix exit code $?"
grep -q "Thank you for using TIMBRIX, V2.3" timbrix.log || fail "no farewell"

jack_dump_wait 66
sleep 0.3   # anything beyond would show now
jack_dump_bytes >events.txt
notes_off=$(for pass in 1 2; do for n in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do echo "b$n 7b 00"; done; done)
/usr/bin/python3 - events.txt "$notes_off" <<'PY' || fail "dumped events differ"
import sys
events = [bytes.fromhex(line) for line in open(sys.argv[1]).read().split("\n") if line.strip()]
notes_off = [bytes.fromhex(line) for line in sys.argv[2].split("\n")]

def whole_tone(event, channel):
    return (len(event) == 67 and event[:7] == bytes([0xF0, 0x41, 0x35, channel - 1, 0x21, 0x20, 0x01])
            and event[-1] == 0xF7 and all(b < 0x80 for b in event[7:66]))

problems = []
if len(events) != 66: problems.append(f"{len(events)} events, not 66")
if events[:32] != notes_off: problems.append("start-up all-notes-off")
if not whole_tone(events[32], 1): problems.append("NEW TONE on channel 1")
if events[33:65] != notes_off: problems.append("MIDI CHANNEL's all-notes-off before the change")
if not whole_tone(events[65], 2): problems.append("NEW TONE on channel 2")
if events[32][7:66] != events[65][7:66]: problems.append("the two cleared tones differ")
for p in problems: print("problem:", p)
sys.exit(1 if problems else 0)
PY
echo "ok: NEW TONE, MIDI CHANNEL, NEW TONE on the new channel"
