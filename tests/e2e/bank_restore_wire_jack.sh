# A bank restore keeps its pauses on a real MIDI line: timbrix headless on the real
# clock restores the factory bank into vjx8p through a private JACK server, beside a
# python3-rtmidi capture of its output, and loads a tone right after. After every
# message, the tone-number message after each tone too, and before that loaded
# tone, a 31 250-baud line behind the JACK port stays silent for the 50 ms asked
# (the time to the next message less the message's own 0.32 ms a byte). The
# capture's timestamp of a message is taken when its client runs in the period that
# brought it, after the editor's client, which on a busy machine can be later than
# usual: 3 ms are allowed for that. The restore ends within 1.25 times its floor
# (every byte at the line rate and 63 pauses; tests/bench/bank_restore_wire.sh
# gives the figures), and vjx8p's memory is the bank.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
source "$(dirname "$0")/lib/restore_wire.sh"
# Every message counted; a period of 5.3 ms, shorter than a pause by far.
JACK_SYNC=1 JACK_PERIOD=256 jack_start
cd "$E2E_TMP"
vjx8p_start
jack_wait_port '^vjx8p:in$'

restore_wire_run restore
restore_wire_figures restore --least 47 --longest 1.25 || fail "the restore's pauses on the line"
echo "save $E2E_TMP/memory.syx" >&3
for _ in $(seq 100); do [ -s memory.syx ] && break; sleep 0.1; done
cmp -s memory.syx "$RESTORE_WIRE_BANK" || fail "vjx8p's memory is not the bank"
echo "ok: every pause of the restore kept on the line, vjx8p holds the bank"
