# A bank restore keeps its pauses on a real MIDI line: timbrix headless on the real
# clock restores the factory bank into vjx8p through a private JACK server, beside a
# capture of its output (jack_midi_dump: each message's frame), and loads a tone
# right after. After every message, the tone-number message after each tone too,
# and before that loaded tone, a 31 250-baud line behind the JACK port stays silent
# for the 50 ms asked (the time to the next message less the message's own 0.32 ms
# a byte; 3 ms are allowed for JACK's reckoning of a period's moments on a busy
# machine). The restore ends within 1.08 times its floor (every byte at the line
# rate and 63 pauses; tests/bench/bank_restore_wire.sh gives the figures), and
# vjx8p's memory is the bank. bank_restore_wire_jack_long_period.sh does the same
# with a period of 1024 frames.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
source "$(dirname "$0")/lib/restore_wire.sh"
# Every message counted; a period of 5.3 ms, shorter than a pause by far.
JACK_SYNC=1 JACK_PERIOD=256 jack_start
cd "$E2E_TMP"
vjx8p_start
jack_wait_port '^vjx8p:in$'
restore_wire_check
echo "ok: every pause of the restore kept on the line, vjx8p holds the bank"
