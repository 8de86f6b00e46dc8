# Loading in the Load Tone browser: timbrix headless, L from the main menu, one
# file after the other with the browser left open.
#   run 1 (virtual clock, MIDI to a file): a current 89-byte file sends its whole
#   tone and its seven patch settings; an 89-byte file with a wrong header sends
#   nothing; a long and a dotted Linux name load; the 32 tones of the factory bank,
#   each a foreign 67-byte file, send their tone with the default patch settings
#   96 0 0 0 0 0 64.
#   run 2 (real clock, through JACK to jack_midi_dump): a current and a foreign file
#   arrive at a real port byte for byte, paced by the card at the MIDI line rate.
#   run 3 (real clock, so that the test can act while the browser is open): a
#   listed file deleted before L loads nothing, the next one loads.
source "$(dirname "$0")/jacklib.sh"

syx1="$E2E_TMP/tones"
syx2="$E2E_TMP/tones-deleted"
mkdir -p "$syx1" "$syx2"

# Writes the files, and the expected events of each timbrix run (one a line) into
# expected.N.
/usr/bin/python3 - "$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx" "$syx1" "$syx2" "$E2E_TMP" <<'PY' || fail "could not prepare the files"
import sys, os
bank, run1, run2, out = sys.argv[1:5]
data = open(bank, 'rb').read()
tones, i = [], 0
while i < len(data):
    j = data.index(0xF7, i)
    if data[i + 2] == 0x35:
        tones.append(data[i:j + 1])
    i = j + 1
assert len(tones) == 32 and all(len(t) == 67 for t in tones)

def hexline(b): return ' '.join('%02x' % x for x in b)
def patch_file(values):   # the patch part of the 89-byte layout
    body = b''.join(bytes([n, v]) for n, v in enumerate(values))
    return bytes([0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01]) + body + bytes([0xF7])
def patch_events(values):
    return [hexline([0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, n, v, 0xF7]) for n, v in enumerate(values)]
def write(folder, name, content):
    open(os.path.join(folder, name), 'wb').write(content)

notes_off = ['b%x 7b 00' % n for _ in range(2) for n in range(16)]
events = []   # what each slot of run 1 sends
patch = [40, 1, 100, 2, 3, 1, 70]
# Slots in name order: a, b, c, d, then f01..f32.
write(run1, 'a-current.syx', tones[3] + patch_file(patch))
events.append([hexline(tones[3])] + patch_events(patch))
broken = bytearray(tones[4] + patch_file(patch))
broken[69] = 0x37   # the patch message's header no longer matches
write(run1, 'b-wrong-header.syx', bytes(broken))
events.append([])
write(run1, 'c long name of a tone.syx', tones[5] + patch_file(patch))
events.append([hexline(tones[5])] + patch_events(patch))
write(run1, 'd.v2.dotted.syx', tones[6])
events.append([hexline(tones[6])] + patch_events([96, 0, 0, 0, 0, 0, 64]))
for n, t in enumerate(tones):
    write(run1, 'f%02d.syx' % (n + 1), t)
    events.append([hexline(t)] + patch_events([96, 0, 0, 0, 0, 0, 64]))
open(os.path.join(out, 'expected.1'), 'w').write('\n'.join(notes_off + sum(events, [])) + '\n')
open(os.path.join(out, 'expected.2'), 'w').write('\n'.join(notes_off + events[0] + events[3]) + '\n')
write(run2, 'gone.syx', tones[0] + patch_file(patch))
write(run2, 'kept.syx', tones[1] + patch_file(patch))
open(os.path.join(out, 'expected.3'), 'w').write('\n'.join(notes_off + [hexline(tones[1])] + patch_events(patch)) + '\n')
PY

# events FILE: the MIDI bytes of a file as events, one a line, lower-case hex.
events() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
data, i = open(sys.argv[1], 'rb').read(), 0
while i < len(data):
    end = data.index(0xF7, i) + 1 if data[i] == 0xF0 else i + 3
    print(' '.join('%02x' % b for b in data[i:end]))
    i = end
PY
}

# browse NAME SCRIPT DIR MACHINE [CLOCK]: timbrix in its own directory on the script.
browse() {
  printf '%s\n' "$2" >"$E2E_TMP/$1.txt"
  mkdir -p "$E2E_TMP/cwd-$1"
  (cd "$E2E_TMP/cwd-$1" && JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT="$E2E_TMP/$1.txt" JXP_MACHINE="$4" \
    bounded env ${5:+JXP_CLOCK=$5} "$TIMBRIX_BUILD_DIR/timbrix" "-P$3/" </dev/null >"$E2E_TMP/timbrix-$1.log" 2>&1)
}

# Run 1: all 36 slots, Right after each load, on the virtual clock.
browse all "key L
sync
wait 800
$(for _ in $(seq 36); do echo "key L Right"; done)
wait 500
key Esc
wait 500
key Q" "$syx1" "mpu401 base=330 irq=2 midi=file:$E2E_TMP/all.mid" virtual || fail "run 1: timbrix exit code $?"
[ "$(grep -c 'trace: load tone read' "$E2E_TMP/timbrix-all.log")" = 35 ] || fail "run 1: not 35 tones read"
if [ "$(events "$E2E_TMP/all.mid")" != "$(cat "$E2E_TMP/expected.1")" ]; then
  diff "$E2E_TMP/expected.1" <(events "$E2E_TMP/all.mid") | head -20 >&2
  fail "run 1: sent bytes differ"
fi
echo "ok: run 1, 36 files on the virtual clock"

# Run 2: slots 0 and 3 through JACK on the real clock.
jack_start
jack_dump_start
browse jack "key L
sync
wait 800
key L Right Right Right L
wait 500
key Esc
wait 500
key Q" "$syx1" "mpu401 base=330 irq=2 midi=\"jack:$JACK_DUMP_PORT|\"" || fail "run 2: timbrix exit code $?"
jack_dump_wait "$(wc -l <"$E2E_TMP/expected.2")" 20
sleep 0.3   # anything beyond the expected would show now
if [ "$(jack_dump_bytes)" != "$(cat "$E2E_TMP/expected.2")" ]; then
  diff "$E2E_TMP/expected.2" <(jack_dump_bytes) | head -20 >&2
  fail "run 2: dumped bytes differ"
fi
echo "ok: run 2, a current and a foreign tone at a JACK port"

# Run 3 on the real clock: the script waits 1.5 s in the browser while the test
# deletes gone.syx, then loads slot 0 (gone) and slot 1 (kept).
browse deleted "key L
sync
wait 1500
key L Right L
wait 300
key Esc
wait 500
key Q" "$syx2" "mpu401 base=330 irq=2 midi=file:$E2E_TMP/deleted.mid" &
run3=$!
for _ in $(seq 200); do grep -q "trace: load tone listing 2" "$E2E_TMP/timbrix-deleted.log" 2>/dev/null && break; sleep 0.05; done
grep -q "trace: load tone listing 2" "$E2E_TMP/timbrix-deleted.log" || { kill $run3; fail "run 3: the browser did not list two files"; }
rm "$syx2/gone.syx"
wait $run3 || fail "run 3: timbrix exit code $?"
grep -q "trace: load tone slot 0" "$E2E_TMP/timbrix-deleted.log" || fail "run 3: slot 0 was not chosen"
[ "$(grep -c 'trace: load tone read' "$E2E_TMP/timbrix-deleted.log")" = 1 ] || fail "run 3: not exactly one tone read"
[ "$(events "$E2E_TMP/deleted.mid")" = "$(cat "$E2E_TMP/expected.3")" ] || fail "run 3: sent bytes differ"
echo "ok: run 3, a deleted file loads nothing, the next one loads"
