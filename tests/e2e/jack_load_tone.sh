# Loading in the Load Tone browser, seen at a JACK port: timbrix headless, L from
# the main menu, one file after the other with the browser left open.
#   runs 1-5 (virtual clock): a current 89-byte file sends its whole tone and its seven
#   patch settings; an 89-byte file with a wrong header sends nothing; a long and a
#   dotted Linux name load; the 32 tones of the factory bank, each a foreign 67-byte
#   file, send their tone with the default patch settings 96 0 0 0 0 0 64.
#   run 6 (real clock, so that the test can act while the browser is open): a
#   listed file deleted before L loads nothing, the next one loads.
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

machine="mpu401 base=330 irq=2 midi=\"jack:$JACK_DUMP_PORT|\""
syx1="$E2E_TMP/tones"
syx2="$E2E_TMP/tones-deleted"
mkdir -p "$syx1" "$syx2"

# Writes the files, and the expected events of each timbrix run (one a line) into
# expected.N. The 36 files of run 1 are loaded by five runs, each taking the next
# slots in turn, so that jack_midi_dump is never sent more than it can hold at once.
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
for run in range(5):
    lines = notes_off + sum(events[run * 8:run * 8 + 8], [])
    open(os.path.join(out, 'expected.%d' % (run + 1)), 'w').write('\n'.join(lines) + '\n')
write(run2, 'gone.syx', tones[0] + patch_file(patch))
write(run2, 'kept.syx', tones[1] + patch_file(patch))
open(os.path.join(out, 'expected.6'), 'w').write('\n'.join(notes_off + [hexline(tones[1])] + patch_events(patch)) + '\n')
PY

# Runs 1 to 5: slots 0-7, 8-15, ... 32-35, each run with its own Right keys to the first.
for run in 1 2 3 4 5; do
  first=$(((run - 1) * 8))
  last=$((first + 7 > 35 ? 35 : first + 7))
  {
    echo "key L"
    echo "sync"
    echo "wait 800"
    [ "$first" -gt 0 ] && echo "key$(printf ' Right%.0s' $(seq "$first"))"
    for _ in $(seq "$first" "$last"); do echo "key L Right"; done
    echo "wait 500"
    echo "key Esc"
    echo "wait 500"
    echo "key Q"
  } >"$E2E_TMP/run$run.txt"
  mkdir -p "$E2E_TMP/cwd$run"
  # The real clock: the card then paces its output at the MIDI line rate in real
  # time too, and jack_midi_dump is never flooded.
  (cd "$E2E_TMP/cwd$run" && JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT="$E2E_TMP/run$run.txt" \
    JXP_MACHINE="$machine" "$TIMBRIX_BUILD_DIR/timbrix" "-P$syx1/" </dev/null >"$E2E_TMP/timbrix$run.log" 2>&1) \
    || fail "run $run: timbrix exit code $?"
  cat "$E2E_TMP"/expected.[1-$run] >"$E2E_TMP/expected"
  jack_dump_wait "$(wc -l <"$E2E_TMP/expected")" 20
done
[ "$(cat "$E2E_TMP"/timbrix[1-5].log | grep -c 'trace: load tone read')" = 35 ] || fail "runs 1-5: not 35 tones read"

# Run 6 on the real clock: the script waits 1.5 s in the browser while the test
# deletes gone.syx, then loads slot 0 (gone) and slot 1 (kept).
printf 'key L\nsync\nwait 1500\nkey L Right L\nwait 300\nkey Esc\nwait 500\nkey Q\n' >"$E2E_TMP/run6.txt"
mkdir -p "$E2E_TMP/cwd6"
(cd "$E2E_TMP/cwd6" && JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT="$E2E_TMP/run6.txt" JXP_MACHINE="$machine" \
  "$TIMBRIX_BUILD_DIR/timbrix" "-P$syx2/" </dev/null >"$E2E_TMP/timbrix6.log" 2>&1) &
run6=$!
for _ in $(seq 100); do grep -q "trace: load tone listing 2" "$E2E_TMP/timbrix6.log" && break; sleep 0.05; done
grep -q "trace: load tone listing 2" "$E2E_TMP/timbrix6.log" || { kill $run6; fail "run 6: the browser did not list two files"; }
rm "$syx2/gone.syx"
wait $run6 || fail "run 6: timbrix exit code $?"
grep -q "trace: load tone slot 0" "$E2E_TMP/timbrix6.log" || fail "run 6: slot 0 was not chosen"
[ "$(grep -c 'trace: load tone read' "$E2E_TMP/timbrix6.log")" = 1 ] || fail "run 6: not exactly one tone read"

cat "$E2E_TMP"/expected.[1-6] >"$E2E_TMP/expected"
expected=$(cat "$E2E_TMP/expected")
count=$(wc -l <"$E2E_TMP/expected")
jack_dump_wait "$count" 20
sleep 0.3   # anything beyond the expected would show now
if [ "$(jack_dump_bytes)" != "$expected" ]; then
  diff <(echo "$expected") <(jack_dump_bytes) | head -20 >&2
  fail "dumped bytes differ"
fi
echo "ok: $count MIDI events from loaded tones"
