# The editor started before vjx8p, on vjx8p's named ports: its start-up lines list
# the ports there are and say that it waits (no "MPU not found", no NO MIDI mode),
# its main menu says "MIDI: waiting for port vjx8p:in (JACK)", and once vjx8p runs
# the link is made and the edits made from then on arrive at vjx8p.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
jack_start
jack_dump_start
cd "$E2E_TMP"

editor_start 'mpu401 midi="jack:vjx8p:in|vjx8p:out"'
wait_until 20 "main menu" traced "main menu ready"
traced "midi line MIDI: waiting for port vjx8p:in (JACK)" || fail "no line saying what the cable waits for"
/usr/bin/python3 - timbrix.log "$JACK_DUMP_PORT" <<'PY' || fail "start-up lines"
import sys
lines = open(sys.argv[1]).read().splitlines()
wanted = ['MIDI: no JACK port to send to matches "vjx8p:in". Ports there are:', "  " + sys.argv[2],
          'MIDI: waiting for "vjx8p:in"; it is taken the moment it appears.']
at = lines.index(wanted[0]) if wanted[0] in lines else sys.exit("missing: " + wanted[0])
if lines[at:at + 3] != wanted: sys.exit("not as wanted: %r" % lines[at:at + 3])
if any("MPU not found" in line for line in lines): sys.exit("the card was not found")
PY

vjx8p_start
wait_until 30 "link to vjx8p once it runs" linked
wait_until 30 "edit at vjx8p" edits_arrived
kill -TERM "$editor"
wait "$editor"
echo "ok: the editor waited for vjx8p's ports, took them when they came, and its edits arrive"
