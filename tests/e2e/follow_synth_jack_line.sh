# The editor and a "synthesizer" on a private JACK server: the main menu's MIDI line
# in each state and as it changes (virtual ports connected by hand, a named port lost
# and back), and the connection check finding a tone and taking its channel over.
source "$(dirname "$0")/lib/follow_synth.sh"

# 1. Virtual ports: not connected, then connected by hand while the menu waits; the
#    check finds the tone on channel 5 and U takes the channel over.
peer_start jx8p
# Each step waits for the editor to get there: a trace line, then its next look for
# a key with the screen drawn.
editor_start virtual 'mpu401 midi=jack:virtual' "await trace main menu ready
await input
snap virtual.png
await trace midi line MIDI: jx8p-in:in (JACK)
await input
snap connected.png
key T
await trace connection check
await input
snap listening.png
await trace check tone
await input
snap check-tone.png
key u
await trace midi channel 5
await input
key q"
wait_file "$E2E_TMP/virtual/virtual.png"
timeout 5 jack_connect TIMBRIX:out jx8p-in:in && timeout 5 jack_connect jx8p:out TIMBRIX:in || fail "jack_connect failed"
wait_file "$E2E_TMP/virtual/listening.png"
peer_say jx8p tone 5 5
editor_end virtual
in_order virtual "midi line MIDI: virtual ports TIMBRIX - not connected" "midi line MIDI: jx8p-in:in (JACK)" \
  "connection check" "check tone 1 channel 5 program 0 garbled 0 loop 0 anything 1" "midi channel 5"
grep -q '^C:5' "$E2E_TMP/virtual/TIMBRIX.INI" || fail "virtual: channel 5 not kept"
grep -q '^f0 7d 54 49 4d 42 52 49 58 f7$' "$E2E_TMP/jx8p.received" || fail "virtual: the check's test message was not sent"
grep -q '^f0 41' "$E2E_TMP/jx8p.received" && fail "virtual: the check sent a Roland message"
only_line_differs "$E2E_TMP/virtual/virtual.png"
only_line_differs "$E2E_TMP/virtual/connected.png"
echo "ok: virtual ports not connected, then connected; the check finds channel 5 and U takes it"

# 2. A named port lost while the menu waits, and back.
editor_start named "$NAMED" "await trace main menu ready
await input
snap named.png
await trace midi line MIDI port lost - reconnecting
await input
snap lost.png
await trace midi line MIDI: jx8p-in:in (JACK)
await input
snap back.png
key q"
wait_file "$E2E_TMP/named/named.png"
peer_stop jx8p
wait_file "$E2E_TMP/named/lost.png"
peer_start jx8p
editor_end named
in_order named "midi line MIDI: jx8p-in:in (JACK)" "midi line MIDI port lost - reconnecting" "midi line MIDI: jx8p-in:in (JACK)"
only_line_differs "$E2E_TMP/named/lost.png"
cmp -s "$E2E_TMP/named/named.png" "$E2E_TMP/named/back.png" || fail "named: the line did not come back as it was"
echo "ok: a named port lost and back, shown as it happens"

