# Knobs turned fast through JACK: vjx8p is the synthesizer on the editor's named
# ports, a python3-rtmidi peer the MIDI controller feeding the editor's input
# beside vjx8p's output, with two knobs from KNOBS.TXT (VCF CUTOFF, VCF RES). A
# sweep of 0..127 in 200 ms reaches vjx8p in a bounded number of messages, the
# last its exact final value; two knobs turned together both end exactly; and U
# takes the two-knob gesture back as one step.
source "$(dirname "$0")/lib/knobs.sh"
vjx8p_up
peer_start knobs
work="$E2E_TMP/sweep"
mkdir -p "$work"
printf 'CC 74 ch 1 -> VCF CUTOFF\nCC 71 ch 1 -> VCF RES\n' >"$work/KNOBS.TXT"

editor_start sweep "$VJX8P_MACHINE" "await trace main menu ready
key e
await trace edit tone
await input
snap editing.png
await 20000 trace knob gesture end
await 20000 trace knob gesture end
key u
await 20000 file $E2E_TMP/undone
key Enter
await input
key q
await input
key q"
wait_trace sweep "edit tone"
controller_feeds_editor
editor_output_logged
# Edit Tone drops what came before it opened: the knobs turn once it waits for input.
wait_file "$work/editing.png" 30

# The bound: one message each 20 ms, and one more for a sweep's start and end
# falling between JACK periods.
cutoff=$(count_sent 34)
peer_say knobs knobs 200 1 74 0 127
wait_vjx8p 34 127
wait_trace sweep "knob gesture end"
cutoff=$(($(count_sent 34) - cutoff))
echo "figure: a sweep of 0..127 in 200 ms reached vjx8p as $cutoff messages for VCF CUTOFF (128 control changes)"
[ "$cutoff" -ge 2 ] && [ "$cutoff" -le 12 ] || fail "the sweep went out as $cutoff messages, not 2..12"

cutoff=$(count_sent 34)
res=$(count_sent 35)
peer_say knobs knobs 300 1 74 127 20 71 0 90
wait_vjx8p 34 20
wait_vjx8p 35 90
gestures_ended() { [ "$(traces sweep | grep -cxF "knob gesture end")" -ge "$1" ]; }
wait_until 10 "the second gesture's end" gestures_ended 2
cutoff=$(($(count_sent 34) - cutoff))
res=$(($(count_sent 35) - res))
echo "figure: two knobs turned together over 300 ms: $cutoff messages for VCF CUTOFF, $res for VCF RES"
for n in $cutoff $res; do [ "$n" -ge 2 ] && [ "$n" -le 17 ] || fail "two knobs: $cutoff and $res messages, not 2..17 each"; done

# U: both knobs back to where the gesture found them.
wait_vjx8p 34 127
wait_vjx8p 35 0
touch "$E2E_TMP/undone"
editor_end sweep
in_order sweep "knob gesture end" "knob gesture end" "undo 34"
echo "ok: sweeps reach vjx8p paced and end on the knob's last value; one gesture is one undo step"
