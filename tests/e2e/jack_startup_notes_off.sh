# timbrix with its MPU-401 bound to a JACK port finds the interface and sends the
# 32 all-notes-off messages of start-up, byte for byte.
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

cd "$E2E_TMP"
# The real clock: the program must not end before JACK has passed the bytes on.
printf 'wait 200\nkey q\n' >quit.script   # leave the main menu at once
JXP_VIDEO=headless JXP_SCRIPT=quit.script JXP_MACHINE="mpu401 base=330 irq=2 midi=\"jack:$JACK_DUMP_PORT|\"" \
  bounded "$TIMBRIX_BUILD_DIR/timbrix" </dev/null >"$E2E_TMP/timbrix.log" 2>&1 || fail "timbrix exit code $?"
grep -q "Checking for MPU. Please wait..." timbrix.log || fail "no MPU check"
! grep -q "MPU not found" timbrix.log || fail "interface not found"

expected=$(for pass in 1 2; do for n in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do echo "b$n 7b 00"; done; done)
jack_dump_wait 32
sleep 0.3   # anything beyond the 32 would show now
[ "$(jack_dump_bytes)" = "$expected" ] || { jack_dump_bytes >&2; fail "dumped bytes differ"; }
echo "ok: 32 all-notes-off messages"
