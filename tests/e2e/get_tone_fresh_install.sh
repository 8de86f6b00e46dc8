# GET TONE on a fresh install, end to end through a private JACK server with the
# virtual JX-8P (vjx8p): timbrix and syxdump copied into a folder of their own
# with no settings file. The first GET TONE brings the pressed tone in: the utility
# writes its settings file with the editor's card (MPU at 330h, polled), says
# where, and receives. Then the same with the program folder read-only (a
# read-only bind mount in this test's own mount namespace): the settings go to
# $XDG_CONFIG_HOME/timbrix/ (the folder made), the utility's line names that path,
# and the next GET TONE reads them from there.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/get_tone.sh"
jack_start
FIXTURE="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
[ -x "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" ] || fail "vjx8p not built"

RO_BIN=
trap '[ -n "$RO_BIN" ] && umount "$RO_BIN"; _jack_cleanup' EXIT

# The virtual JX-8P, its commands on descriptor 3.
mkfifo "$E2E_TMP/vjx8p.commands"
bounded "$TIMBRIX_BUILD_DIR/vjx8p/vjx8p" --bank "$FIXTURE" --no-audio-connect \
  <"$E2E_TMP/vjx8p.commands" >"$E2E_TMP/vjx8p.log" 2>&1 &
jack_client $!
exec 3>"$E2E_TMP/vjx8p.commands"
jack_wait_port '^vjx8p:out$' 30

# install NAME: the programs side by side in $E2E_TMP/NAME/bin, as installed.
install() {
  BIN="$E2E_TMP/$1/bin"
  mkdir -p "$BIN"
  cp "$TIMBRIX_BUILD_DIR/timbrix" "$TIMBRIX_BUILD_DIR/syxdump" "$BIN"/ || fail "timbrix and syxdump not built"
}

# get_tone WORK NUMBER: the installed editor in $E2E_TMP/WORK (sysex folder syx)
# on vjx8p's ports: GET TONE with tone button NUMBER pressed, SAVE TONE as GOT,
# QUIT. The user's configuration folder is $E2E_TMP/config.
get_tone() {
  WORK="$E2E_TMP/$1"
  mkdir -p "$WORK/syx"
  press_when_listening "$2" "$WORK/syx"
  printf '%s\n' "wait 1000" "key g" "wait 20000" "key s" "wait 800" "keys GOT" "key Enter" "wait 1500" \
    "key q" >"$WORK/script.txt"
  (cd "$WORK" && bounded env JXP_VIDEO=headless JXP_CLOCK=virtual JXP_SCRIPT=script.txt \
    JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 JXP_CONSOLE_TEXT=console.txt XDG_CONFIG_HOME="$E2E_TMP/config" \
    JXP_MACHINE='mpu401 midi="jack:vjx8p:in|vjx8p:out"' "$BIN/timbrix" </dev/null >timbrix.log 2>&1)
  local code=$?
  [ $code -eq 0 ] || fail "$1: timbrix exit code $code; console: $(cat "$WORK/console.txt")"
  [ -f "$WORK/syx/GOT.syx" ] || fail "$1: no tone came in; console: $(cat "$WORK/console.txt")"
  [ "$(od -An -v -tx1 -j 7 -N 59 "$WORK/syx/GOT.syx" | tr -d ' \n')" = \
    "$(od -An -v -tx1 -j $((78 * ($2 - 1) + 7)) -N 59 "$FIXTURE" | tr -d ' \n')" ] ||
    fail "$1: the tone that came in is not factory tone $2"
}

# console_says WORK TEXT: the console showed TEXT (a long line wraps at 80 columns,
# and a row loses its trailing blank, so blanks and line ends are not compared).
console_says() {
  tr -d ' \n' <"$E2E_TMP/$1/console.txt" | grep -qF "$(tr -d ' \n' <<<"$2")"
}

# The settings file holds the editor's card and the utility's own defaults.
check_settings() {
  grep -qx $'Interface=MPU\t\t; Supported types are: MPU, SB or GUS' "$1" &&
    grep -qx $'Port=0x330\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220' "$1" &&
    grep -qx $'Irq=-1\t\t\t; Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15' "$1" &&
    grep -qx $'Timeout=1000\t\t; Receive timeout in milliseconds' "$1" ||
    fail "the settings file $1 is not the editor's card: $(cat "$1" 2>&1)"
}

# 1. A fresh install: the first GET TONE fetches the tone.
install fresh
get_tone fresh-first 5
check_settings "$BIN/syxdump.ini"
console_says fresh-first "$BIN/syxdump.ini created with the editor's settings." ||
  fail "fresh: the console does not name the settings file: $(cat "$WORK/console.txt")"
[ ! -e "$E2E_TMP/config" ] || fail "fresh: the user's configuration folder was made, the program's is writable"
echo "ok: a fresh install's first GET TONE brings tone 5 in and writes $BIN/syxdump.ini"

# 2. The program folder read-only: the settings go to the user's folder.
if [ "${TIMBRIX_E2E_NAMESPACE:-}" != 1 ]; then
  echo "SKIP: a read-only program folder needs root in a mount namespace of the test's own"
  exit 77
fi
install read-only
mount --bind "$BIN" "$BIN" && RO_BIN=$BIN && mount -o remount,bind,ro "$BIN" "$BIN" ||
  fail "read-only: the bind mount could not be made"
touch "$BIN/probe" 2>/dev/null && fail "read-only: the program folder can still be written"
get_tone read-only-first 9
USER_INI="$E2E_TMP/config/timbrix/syxdump.ini"
check_settings "$USER_INI"
[ ! -e "$BIN/syxdump.ini" ] || fail "read-only: a settings file beside the program"
console_says read-only-first "$USER_INI created with the editor's settings." ||
  fail "read-only: the console does not name $USER_INI: $(cat "$WORK/console.txt")"
grep -q "Error writing" "$WORK/console.txt" && fail "read-only: the console shows an error: $(cat "$WORK/console.txt")"
cp "$USER_INI" "$E2E_TMP/first.ini"
echo "ok: with the program folder read-only the first GET TONE brings tone 9 in; settings in $USER_INI"

get_tone read-only-again 12
grep -q "created" "$WORK/console.txt" && fail "read-only, again: the settings were made again: $(cat "$WORK/console.txt")"
cmp -s "$USER_INI" "$E2E_TMP/first.ini" || fail "read-only, again: the settings file changed"
echo "ok: the next GET TONE reads the settings from $USER_INI and brings tone 12 in"
