# A drag on VCF CUTOFF in the real editor reaches a JACK MIDI port as individual
# tone-parameter messages F0 41 36 00 21 20 01 22 vv F7 with vv rising. It runs on the
# real clock, so that JACK has passed every byte on before the program ends.
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

cat >"$E2E_TMP/script.txt" <<'SCRIPT'
wait 1000
key e
wait 600
move 420 120
press left
wait 100
motion 0 -10
wait 100
motion 0 -10
wait 100
motion 0 -20
wait 100
release
wait 300
key Enter
wait 600
key q
wait 400
key q
SCRIPT

(cd "$E2E_TMP" && JXP_VIDEO=headless JXP_SCRIPT="$E2E_TMP/script.txt" JXP_SCRIPT_IDLE_EXIT=3000 \
  JXP_MACHINE="mpu401 midi=\"jack:$JACK_DUMP_PORT|\"" bounded "$TIMBRIX_BUILD_DIR/timbrix" >"$E2E_TMP/timbrix.log" 2>&1) \
  || fail "timbrix ended with $?"

# 32 all-notes-off at start-up, then the drag's messages
jack_dump_wait 36
sleep 0.3
drag=$(jack_dump_bytes | grep '^f0 41 36 00 21 20 01 22 ')
expected="f0 41 36 00 21 20 01 22 05 f7
f0 41 36 00 21 20 01 22 0a f7
f0 41 36 00 21 20 01 22 14 f7
f0 41 36 00 21 20 01 22 14 f7"
[ "$drag" = "$expected" ] || { echo "$drag" >&2; fail "drag messages differ"; }
echo "ok: drag on VCF CUTOFF through JACK"
