# After a flood of foreign input the editor hears the synthesizer again within a
# second: 1 MiB and 16 MiB of foreign system exclusive (F0 7D ... F7 in 1000-byte
# messages, sent at 2 MB/s by tests/tools/jack_feed into the editor's input beside
# the "synthesizer"), then a tone from the synthesizer, taken in the main menu within
# 1 s of its sending: the peer's moment of sending against the editor's trace time,
# both on CLOCK_MONOTONIC.
JACK_PERIOD=256   # 5.3 ms: at 2 MB/s 11 KB a period, well inside a MIDI port's buffer
source "$(dirname "$0")/lib/follow_synth.sh"
export JXP_TRACE_TIMES=1
FEED="$TIMBRIX_BUILD_DIR/tests/jack_feed"
[ -x "$FEED" ] || fail "jack_feed not built"
peer_start jx8p

# flood MIB: the editor in the main menu, MIB MiB of foreign sysex, then factory tone 5.
flood() {
  local mib=$1 name=flood$1 sent taken
  /usr/bin/python3 - "$E2E_TMP/$name.syx" "$mib" <<'PY'
import random, sys
rng, seven_bits = random.Random(30), bytes(range(128)) * 2
chunk = 1000
data = bytearray()
while len(data) < int(sys.argv[2]) << 20:
    data += b"\xF0\x7D" + rng.randbytes(chunk - 3).translate(seven_bits) + b"\xF7"
open(sys.argv[1], "wb").write(data)
PY
  editor_start "$name" "$NAMED" "await trace main menu ready
await input
snap ready.png
wait 110000
key q"
  wait_file "$E2E_TMP/$name/ready.png" 30
  rm -f "$E2E_TMP/go"
  "$FEED" feed "$E2E_TMP/$name.syx" 2000000 "$E2E_TMP/go" >"$E2E_TMP/feed-$name.log" 2>&1 &
  local feeder=$!
  jack_client "$feeder"
  jack_wait_port '^feed:out$'
  timeout 5 jack_connect feed:out TIMBRIX:in || fail "$name: jack_connect failed"
  touch "$E2E_TMP/go"
  wait "$feeder" || fail "$name: jack_feed failed"
  # A peer late for its cycle in an XRun of the loaded server loses that cycle's
  # events; a tone lost so is sent again, twice at most, and timed from its last send.
  local xruns attempt
  for attempt in 1 2 3; do
    xruns=$(grep -c XRun "$E2E_TMP/jackd.log")
    peer_say jx8p tone 5 1
    for _ in $(seq 200); do traces "$name" | grep -qxF "arrived tone channel 1" && break 2; sleep 0.05; done
    [ "$(grep -c XRun "$E2E_TMP/jackd.log")" -gt "$xruns" ] && [ "$attempt" -lt 3 ] ||
      fail "$name: no trace \"arrived tone channel 1\" within 10 s of the tone"
    echo "retry: the tone did not arrive, after XRuns of the server"
  done
  sent=$(sent_time jx8p "tone 5 1")
  taken=$(trace_time "$name" "arrived tone channel 1")
  editor_stop "$name"
  [ -n "$sent" ] && [ -n "$taken" ] || fail "$name: no moments (sent '$sent', taken '$taken')"
  local ms=$(((taken - sent) / 1000))
  echo "$name: $(cat "$E2E_TMP/feed-$name.log"); the tone taken $ms ms after it was sent"
  [ "$ms" -le 1000 ] || fail "$name: the tone after $mib MiB of foreign input was taken after $ms ms, not within 1 s"
}

flood 1
flood 16
echo "ok: a tone after 1 MiB and after 16 MiB of foreign system exclusive taken within 1 s"
