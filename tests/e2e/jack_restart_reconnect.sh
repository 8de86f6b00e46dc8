# The JACK server restarts while the editor idles in its main menu: the editor's
# link to its named port comes back by itself (about once a second, without an
# edit to set it off), and the first edit after that is delivered.
source "$(dirname "$0")/jacklib.sh"
jack_start
jack_dump_start

cd "$E2E_TMP"
# NEW TONE (N, Enter) sends the cleared whole tone; it comes well after the restart.
cat >script.txt <<'SCRIPT'
wait 9000
key n
key Enter
wait 1000
key q
SCRIPT
JXP_VIDEO=headless JXP_TRACE=1 JXP_SCRIPT=script.txt JXP_MACHINE="mpu401 midi=\"jack:$JACK_DUMP_PORT|\"" \
  timeout 40 "$TIMBRIX_BUILD_DIR/timbrix" </dev/null >timbrix.log 2>timbrix.err &
editor=$!
jack_client "$editor"
for _ in $(seq 100); do grep -q "main menu ready" timbrix.err && break; sleep 0.1; done
grep -q "main menu ready" timbrix.err || fail "no main menu"
jack_dump_wait 32   # start-up's all notes off

# Restart: the dump and the server go, and come back under the same names.
for ((i = ${#_jack_pids[@]} - 1; i >= 0; i--)); do
  [ "${_jack_pids[$i]}" = "$editor" ] || _jack_stop "${_jack_pids[$i]}"
done
_jack_pids=("$editor")
sleep 0.5
_jack_stop "$_jack_server"
JACK_NO_AUDIO_RESERVATION=1 jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -t 5000 -d dummy -r 48000 -p "$JACK_PERIOD" \
  >"$E2E_TMP/jackd-again.log" 2>&1 &
_jack_server=$!
for _ in $(seq 100); do jack_ports >/dev/null && break; sleep 0.1; done
jack_dump_start
connected=
for _ in $(seq 50); do
  if jack_ports -c | grep -A1 '^TIMBRIX:out$' | grep -q "$JACK_DUMP_PORT"; then connected=1; break; fi
  sleep 0.1
done
[ -n "$connected" ] || fail "the editor's port did not come back within 5 s of the server"
grep -q "press 1" timbrix.err && fail "the edit came before the port was back (test timing)"

wait "$editor" || fail "timbrix exit code $?"
jack_dump_wait 1
sleep 0.3
events=$(jack_dump_bytes)
[ "$(echo "$events" | wc -l)" = 1 ] || fail "expected only the whole tone after the restart, got: $events"
case "$events" in "f0 41 35 00 21 20 01 "*" f7") ;; *) fail "not a whole tone: $events" ;; esac
echo "ok: link back while idle after a JACK restart; the next edit delivered"
