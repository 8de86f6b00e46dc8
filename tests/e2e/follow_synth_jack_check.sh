# The connection check's other outcomes against "synthesizers" on a private JACK
# server, side by side: a program change only, a tone cut short, a MIDI THRU loop,
# nothing at all.
source "$(dirname "$0")/lib/follow_synth.sh"

# 3. The other outcomes of the check, side by side: a program change only, a tone cut
#    short, a MIDI THRU loop, nothing at all.
# Each step waits for the editor to get there: a trace line, then its next look for
# a key with the screen drawn; the report comes when the check has listened its time.
peer_start pc cut loop quiet
peer_say loop echo on
for p in pc cut loop quiet; do editor_start check-$p "mpu401 midi=\"jack:$p-in:in|$p:out\"" "$CONNECTION_CHECK_SCRIPT"; done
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

