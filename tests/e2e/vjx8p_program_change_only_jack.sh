# vjx8p with SYSTEM EXCLUSIVE off, as the instrument: a tone button sends its program
# change and nothing else, and the editor's connection check (T) says "Program change
# only". The editor runs headless on the real clock against vjx8p on a private JACK
# server; the button is pressed once the check listens (its snapshot is there); each step
# waits for the editor to get there.
source "$(dirname "$0")/lib/follow_synth.sh"

VJX8P_CMD="$E2E_TMP/vjx8p.cmd"
mkfifo "$VJX8P_CMD"
bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --sysex off --no-audio-connect --bank "$FIXTURE" <"$VJX8P_CMD" \
  >"$E2E_TMP/vjx8p.log" 2>&1 &
jack_client $!
exec 7>"$VJX8P_CMD"   # vjx8p's commands; held open for the whole test
jack_wait_port '^vjx8p:out$' 30

editor_start check 'mpu401 midi="jack:vjx8p:in|vjx8p:out"' "$CONNECTION_CHECK_SCRIPT"
wait_file "$E2E_TMP/check/listening.png"
echo "tone 4" >&7
editor_end check
has_trace check "check tone 0 channel 0 program 1 garbled 0 loop 0 anything 1"
lacks_trace check "arrived tone"
echo quit >&7
echo "ok: a tone button of vjx8p with SYSTEM EXCLUSIVE off gives the check's \"Program change only\""
