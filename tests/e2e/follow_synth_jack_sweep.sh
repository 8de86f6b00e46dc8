# A knob swept on the "synthesizer" while the editor shows Edit Tone: VCF RES
# (parameter 35) through 0..127 in one second, 128 messages. Every message is taken,
# the screen is left right after, and the tone saved then holds the synthesizer's
# last value.
source "$(dirname "$0")/lib/follow_synth.sh"
peer_start jx8p

editor_start sweep "$NAMED" "wait 1500
key e
wait 1000
snap edit.png
wait 1200
key Enter
wait 800
key s
wait 800
keys SWEEP
key Enter
wait 1500
key q"
wait_file "$E2E_TMP/sweep/edit.png"
peer_say jx8p sweep 35 0 127 1000 1
editor_end sweep
taken=$(traces sweep | grep -cxF "synth parameter 35")
[ "$taken" = 128 ] || fail "sweep: $taken of the 128 parameter messages taken"
in_order sweep "edit tone" "synth parameter 35" "save tone dialog a"
res=$(od -An -v -tu1 -j $((7 + 35)) -N 1 "$E2E_TMP/sweep/SYX/SWEEP.syx" | tr -d ' ')
[ "$res" = 127 ] || fail "sweep: RES saved as $res, the synthesizer's is 127"
echo "ok: a 128-message sweep taken whole; the tone saved right after holds RES 127"
