# Knobs learnt through JACK: vjx8p is the synthesizer on the editor's named ports, a
# python3-rtmidi peer the MIDI controller feeding the editor's input beside vjx8p's
# output, and the editor's output looped back to its input as well (a MIDI THRU
# loop). K learns a knob for a slider (VCF CUTOFF), a four-position switch (DCO-1
# WAVE FORM) and a TUNE box (DCO-1 TUNE, a 14-bit pair); neither the editor's own
# all notes off coming back nor the JX-8P's modulation and hold are learnt. Each
# knob then moves its control at vjx8p, KNOBS.TXT holds the three, and a second
# start reads them back, says which damaged line it skipped, and the knobs move
# again.
source "$(dirname "$0")/lib/knobs.sh"
vjx8p_up
peer_start knobs
work="$E2E_TMP/learn"

editor_start learn "$VJX8P_MACHINE" "await trace main menu ready
key e
await trace edit tone
await file $E2E_TMP/fed
click 250 205
wait 300
key f
key Right
key k
await 20000 trace knob learnt CC 74 ch 1 -> VCF CUTOFF
key d
key Right
key k
await 20000 trace knob learnt CC 20 ch 1 -> DCO-1 WAVE FORM
key Right
key k
await 20000 trace knob learnt CC 16 ch 1 -> DCO-1 TUNE
await 20000 file $E2E_TMP/moved
key Enter
await input
key q
await input
key q"
wait_trace learn "edit tone"   # the start's notes off are out
controller_feeds_editor
editor_output_logged
timeout 5 jack_connect TIMBRIX:out TIMBRIX:in || fail "jack_connect TIMBRIX:out TIMBRIX:in failed"
notes_off() { grep -c "^b0 7b 00$" "$E2E_TMP/knobs.received"; }
before=$(notes_off)
touch "$E2E_TMP/fed"

# Learning waits while the sound check ends with all notes off (controller 123),
# which the loop brings back to the editor's input in the JACK period that brings
# it to the peer, and while the JX-8P's lever and pedal move: the first knob
# learnt is the one turned after them.
wait_trace learn "knob line Turn a knob for VCF CUTOFF"
wait_trace learn "sound check end" 15
notes_off_through() { [ "$(notes_off)" -ge $((before + 2)) ]; }
wait_until 10 "the sound check's notes off through JACK" notes_off_through
peer_say knobs cc 1 90 1
peer_say knobs cc 64 127 1
peer_say knobs cc 74 10 1
wait_trace learn "knob line Turn a knob for DCO-1 WAVE FORM"
peer_say knobs cc 20 5 1
wait_trace learn "knob line Turn a knob for DCO-1 TUNE"
peer_say knobs cc14 16 100 1
wait_trace learn "knob line CC 16/48 ch 1 -> DCO-1 TUNE"

# Each knob moves its control at the synthesizer: a slider its value, the switch
# its position (70 of 0..127: the third of four), the TUNE box a semitone.
peer_say knobs cc 74 100 1
peer_say knobs cc 20 70 1
peer_say knobs cc14 16 16383 1
wait_vjx8p 34 100
wait_vjx8p 12 64
wait_vjx8p 13 120
peer_say knobs cc14 16 8192 1
wait_vjx8p 13 56
touch "$E2E_TMP/moved"
editor_end learn
has_trace learn "own message came back"
[ "$(traces learn | grep -m1 "^knob learnt")" = "knob learnt CC 74 ch 1 -> VCF CUTOFF" ] ||
  fail "learnt first: $(traces learn | grep -m1 "^knob learnt")"
want="# TIMBRIX knobs: CC controller[/fine part] ch channel -> control
CC 20 ch 1 -> DCO-1 WAVE FORM
CC 16/48 ch 1 -> DCO-1 TUNE
CC 74 ch 1 -> VCF CUTOFF"
[ "$(cat "$work/KNOBS.TXT")" = "$want" ] || fail "KNOBS.TXT holds: $(cat "$work/KNOBS.TXT")"
echo "ok: three knobs learnt and moving their controls at vjx8p, none from the loop or the JX-8P's own"

# A second start: a damaged line is said and skipped, the rest holds.
printf 'CC 75 ch 1 -> VCF CUTOF\nCC 71 ch 1 -> VCF RES\n' >>"$work/KNOBS.TXT"
rm -f "$E2E_TMP/moved"
editor_start learn "$VJX8P_MACHINE" "await trace main menu ready
key e
await trace edit tone
await input
snap editing.png
await 20000 file $E2E_TMP/moved
key h
wait 300
key k
await trace knob page
snap page.png
key Esc
wait 300
key Esc
wait 300
key Enter
await input
key q
await input
key q"
controller_feeds_editor
# Edit Tone drops what came before it opened: the knobs turn once it waits for input.
wait_file "$work/editing.png" 30
peer_say knobs cc 74 33 1
peer_say knobs cc 71 44 1
wait_vjx8p 34 33
wait_vjx8p 35 44
touch "$E2E_TMP/moved"
editor_end learn
grep -qxF "KNOBS.TXT: 4 knobs" "$work/timbrix.log" || fail "the start did not say the knobs it read"
grep -qxF "KNOBS.TXT line 5: no control named VCF CUTOF - skipped" "$work/timbrix.log" ||
  fail "the damaged line was not said: $(grep KNOBS "$work/timbrix.log")"
has_trace learn "knob page"
[ -s "$work/page.png" ] || fail "no picture of the knobs page"
echo "ok: KNOBS.TXT read back at the next start, its damaged line said and skipped, the knobs move again"
