# A tone pressed on a "synthesizer" on a private JACK server arriving in the main
# menu and on the Edit Tone screen, with and without unsaved changes, and tone
# parameters moving the Edit Tone screen's controls without anything sent back.
source "$(dirname "$0")/lib/follow_synth.sh"

peer_start jx8p

# 4. Following the synthesizer from the main menu, nothing unsaved: a program change
#    alone does nothing; a tone opens the Edit Tone screen with it; parameters on the
#    editor's channel move controls (on another channel they do not, and the channel
#    mismatch line shows until a tone on the editor's channel comes); a tone while the
#    parameters are unsaved warns: declined it changes nothing, taken it replaces the
#    tone. Nothing is sent back.
peer_say jx8p echo off
: >"$E2E_TMP/jx8p.received"
# The script waits for the editor to get somewhere (a trace line, then its next look
# for a key with the screen drawn); only the program change, which must do
# nothing, gets a time.
editor_start follow "$NAMED" "await trace main menu ready
await input
snap menu.png
wait 1500
snap after-program.png
await trace edit tone
await input
snap edit-tone5.png
await trace mismatch line JX-8P sends on channel 2
await input
snap edit-param.png
await trace C(ancel), S(ave), G(et Tone)
await input
snap warning.png
key c
await trace arrived tone declined
await input
snap declined.png
await trace C(ancel), S(ave), G(et Tone)
await input
key g
await trace arrived tone channel 1
await input
snap edit-tone8.png
key Enter
await input
key s
await input
keys GOT8
key Enter
await input
key q"
wait_file "$E2E_TMP/follow/menu.png"
peer_say jx8p program 4 1
wait_file "$E2E_TMP/follow/after-program.png"
lacks_trace follow "arrived tone"
peer_say jx8p tone 5 1
wait_file "$E2E_TMP/follow/edit-tone5.png"
peer_say jx8p param 34 99 1
peer_say jx8p param 35 10 2
wait_file "$E2E_TMP/follow/edit-param.png"
peer_say jx8p tone 8 1
wait_file "$E2E_TMP/follow/declined.png"
peer_say jx8p tone 8 1
editor_end follow
in_order follow "arrived tone channel 1" "edit tone" "synth parameter 34" "C(ancel), S(ave), G(et Tone)" \
  "arrived tone declined" "C(ancel), S(ave), G(et Tone)" "arrived tone channel 1"
lacks_trace follow "synth parameter 35"
in_order follow "synth parameter 34" "mismatch line JX-8P sends on channel 2, the editor uses 1: press J to use 2" \
  "arrived tone declined" "mismatch line gone"
# The current control (DCO-1 RANGE, 30,30-50,80) blinks, and the mismatch line (the
# parameter on channel 2) comes and goes: they do not count.
UNCOUNTED="--ignore 25 25 55 85 --ignore 0 138 453 152"
$DIFF "$E2E_TMP/follow/edit-param.png" "$E2E_TMP/follow/declined.png" --same $UNCOUNTED ||
  fail "follow: declining changed the screen"
$DIFF "$E2E_TMP/follow/edit-tone5.png" "$E2E_TMP/follow/edit-param.png" --box 40 $UNCOUNTED ||
  fail "follow: not exactly one control moved"
[ "$(file_values "$E2E_TMP/follow/SYX/GOT8.syx")" = "$(tone_values 8)" ] || fail "follow: the saved tone is not factory tone 8"
grep -q '^f0' "$E2E_TMP/jx8p.received" && fail "follow: the editor sent system exclusive: $(grep '^f0' "$E2E_TMP/jx8p.received" | head -3)"
echo "ok: tones and parameters from the synthesizer followed; a program change alone and another channel ignored; nothing sent back"

# 5. A tone arriving in the main menu while the tone is unsaved: the warning; any
#    other key keeps the menu as it was; G takes the tone, which QUIT then warns about.
editor_start unsaved "$NAMED" "await trace main menu ready
key e
await input
key Up
await input
key Enter
await input
snap menu-modified.png
await trace C(ancel), S(ave), G(et Tone)
await input
snap menu-warning.png
key x
await trace arrived tone declined
await input
snap menu-declined.png
await trace C(ancel), S(ave), G(et Tone)
await input
key G
await trace edit tone
await input
snap edit-tone3.png
key Enter
await input
key q
await trace C(ancel), S(ave), Q(uit)
await input
key q"
wait_file "$E2E_TMP/unsaved/menu-modified.png"
peer_say jx8p tone 3 1
wait_file "$E2E_TMP/unsaved/menu-declined.png"
peer_say jx8p tone 3 1
editor_end unsaved
in_order unsaved "edit tone" "C(ancel), S(ave), G(et Tone)" "arrived tone declined" "C(ancel), S(ave), G(et Tone)" \
  "arrived tone channel 1" "edit tone" "C(ancel), S(ave), Q(uit)"
cmp -s "$E2E_TMP/unsaved/menu-modified.png" "$E2E_TMP/unsaved/menu-declined.png" || fail "unsaved: declining changed the menu"
cmp -s "$E2E_TMP/unsaved/menu-modified.png" "$E2E_TMP/unsaved/menu-warning.png" && fail "unsaved: no warning drawn"
echo "ok: an unsaved tone is warned about in the main menu; declined nothing changes, taken it is shown"

