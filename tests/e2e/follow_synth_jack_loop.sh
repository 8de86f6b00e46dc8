# The editor's output looped to its input (its JACK port out connected to its own
# in, as a MIDI THRU loop would): five Up presses on Edit Tone and five undos bring
# the tone back to where it started, its echoes are no edits from the synthesizer,
# the main menu's MIDI line says that the editor hears itself, and QUIT does not warn.
source "$(dirname "$0")/lib/follow_synth.sh"

editor_start loop 'mpu401 midi=jack:virtual' "wait 1500
snap menu.png
wait 1500
key e
wait 800
pace 150
key Up
key Up
key Up
key Up
key Up
key u
key u
key u
key u
key u
pace 0
wait 600
key Enter
wait 1500
snap loop.png
key q"
wait_file "$E2E_TMP/loop/menu.png"
timeout 5 jack_connect TIMBRIX:out TIMBRIX:in || fail "jack_connect failed"
editor_end loop
has_trace loop "own message came back"
lacks_trace loop "synth parameter"
lacks_trace loop "C(ancel), S(ave), Q(uit)"
in_order loop "edit tone" "midi line MIDI THRU loop: the editor hears itself"
only_line_differs "$E2E_TMP/loop/loop.png"
echo "ok: a loop's echoes are no edits; undo reaches the saved tone and the MIDI line tells of the loop"
