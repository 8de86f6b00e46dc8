# syxdump sending the factory bank through a private JACK server whose server is
# stopped once 10 tones have reached jack_midi_dump: the send stops, says at which
# tone (and byte) the port was lost, one after what arrived whole, and ends with a
# non-zero exit.
source "$(dirname "$0")/jacklib.sh"
bank="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
[ -f "$bank" ] || fail "no $bank"
JACK_SYNC=1 jack_start   # every message the dump takes is counted
jack_dump_start

mkdir -p "$E2E_TMP/bin" "$E2E_TMP/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$E2E_TMP/bin/" || fail "syxdump not built"
syxdump="$E2E_TMP/bin/syxdump"
JXP_MACHINE="mpu401 midi=none" bounded setsid -w "$syxdump" >"$E2E_TMP/firstrun.log" 2>&1 || fail "first run"
cd "$E2E_TMP/work"
cp "$bank" BANK.SYX

JXP_MACHINE="mpu401 midi=\"jack:$JACK_DUMP_PORT|\"" bounded setsid -w "$syxdump" bank.syx >"$E2E_TMP/send.log" 2>&1 &
sender=$!
jack_client $sender
for _ in $(seq 3000); do [ "$(wc -l <"$JACK_DUMP_FILE")" -ge 20 ] && break; sleep 0.01; done
[ "$(wc -l <"$JACK_DUMP_FILE")" -ge 20 ] || fail "only $(wc -l <"$JACK_DUMP_FILE") messages arrived"
# The server goes (its clients first), as a crash or a restart takes it.
_jack_pids=("$sender")
_jack_stop "$_jack_server"
_jack_server=
code=0
wait "$sender" || code=$?
_jack_pids=()
[ $code -ne 0 ] || fail "syxdump ended with 0 after the server went away"
events=$(wc -l <"$JACK_DUMP_FILE")
arrived=$(jack_dump_bytes | wc -w)
tone=$((events / 2 + 1))
want="Error! MIDI port lost at tone $tone of 32 (byte $((arrived + 1)) of 2496): not all was sent!"
grep -qF "$want" "$E2E_TMP/send.log" || fail "expected \"$want\" after $events messages, got: $(cat "$E2E_TMP/send.log")"
echo "ok: $events messages arrived; syxdump ended with $code: $want"
