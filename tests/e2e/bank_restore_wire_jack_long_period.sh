# The bank restore of bank_restore_wire_jack.sh under JACK's common period of 1024
# frames (21.3 ms, close to half a pause): a message handed over within a period
# still reaches the port at its own moment, so every silence on the line is the
# 50 ms asked (at least 47) and the restore ends within 1.08 times its floor, not
# a period later for each pause.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
source "$(dirname "$0")/lib/restore_wire.sh"
JACK_SYNC=1 JACK_PERIOD=1024 jack_start
cd "$E2E_TMP"
vjx8p_start
jack_wait_port '^vjx8p:in$'
restore_wire_check
echo "ok: every pause of the restore kept on the line at a long period, vjx8p holds the bank"
