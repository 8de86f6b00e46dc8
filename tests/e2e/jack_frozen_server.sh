# A JACK server that does not answer (stopped with SIGSTOP before the programs
# start) holds neither program, and MIDI comes back when it runs again, with no
# restart: the editor says which server does not answer, finds its MPU-401 (no
# "MPU not found", no NO MIDI mode), shows its main menu within 3 s with the line
# "MIDI: JACK server not answering - retrying", and after SIGCONT links to vjx8p,
# which then receives the editor's edits; those made while it is stopped again are
# dropped, not sent later. The utility says in one line that it
# waits for the server and sends its file whole once the server runs again.
source "$(dirname "$0")/jacklib.sh"
source "$(dirname "$0")/lib/vjx8p_editor.sh"
jack_start
jackd_pid=$_jack_server
trap 'kill -CONT "$jackd_pid" 2>/dev/null; _jack_cleanup' EXIT
cd "$E2E_TMP"
vjx8p_start
jack_wait_port '^vjx8p:in$' 30

kill -STOP "$jackd_pid"
start=$(date +%s%N)
editor_start 'mpu401 midi="jack:vjx8p:in|vjx8p:out"'
wait_until 20 "main menu" traced "main menu ready"
menu_ms=$((($(date +%s%N) - start) / 1000000))
echo "main menu after $menu_ms ms with the server frozen"
[ "$menu_ms" -le 3000 ] || fail "main menu after $menu_ms ms"
traced "midi line MIDI: JACK server not answering - retrying" || fail "no line saying the server does not answer"
grep -qxF "MIDI: the JACK server \"$JACK_DEFAULT_SERVER\" does not answer; waiting for it." timbrix.log ||
  fail "the start-up lines do not name the server"
! grep -q "MPU not found" timbrix.log || fail "the card was not found"

kill -CONT "$jackd_pid"
wait_until 30 "link to vjx8p after SIGCONT" linked
wait_until 60 "edit at vjx8p" edits_arrived

# Stopped again while the editor edits on: what it sends meanwhile is dropped, not
# sent when the server runs again (those of the first second may still go).
kill -STOP "$jackd_pid"
stopped_at=$(vjx8p_counter parameters)
typed=$(keys_typed)
more_typed() { [ $(($(keys_typed) - typed)) -ge 16 ]; }
wait_until 30 "16 edits while the server is stopped" more_typed
kill -CONT "$jackd_pid"
arrived_again() { first_again=$(vjx8p_counter parameters); [ "$first_again" -gt "$stopped_at" ]; }
wait_until 30 "edit after the second SIGCONT" arrived_again
echo "$((first_again - stopped_at)) edits arrived at once after 16 made while the server was stopped"
[ $((first_again - stopped_at)) -le 8 ] || fail "edits made while the server was stopped went out later"
kill -TERM "$editor"
wait "$editor"
echo "ok: frozen server: main menu in $menu_ms ms, MIDI back after SIGCONT, edits arrive"

# The utility sends the bank to jack_midi_dump; the server is frozen before it starts.
# The periods the server makes up after SIGCONT come as XRuns, in which a client late
# for its cycle loses that cycle's events: a bank short after XRuns is tried again,
# twice at most.
mkdir -p bin work && cp "$TIMBRIX_BUILD_DIR/syxdump" bin/ || fail "syxdump not built"
JXP_MACHINE=none bounded setsid -w bin/syxdump >first.log 2>&1 || fail "first run"
cp "$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx" work/BANK.SYX
xruns() { grep -c XRun "$E2E_TMP/jackd.log"; }
for attempt in 1 2 3; do
  dump_file="$E2E_TMP/dump-$attempt.txt"
  stdbuf -oL jack_midi_dump "frozen-dump$attempt" >"$dump_file" 2>>"$E2E_TMP/jack_midi_dump.log" &
  dumper=$!
  jack_client "$dumper"
  jack_wait_port "^frozen-dump$attempt:input\$"
  before=$(xruns)
  kill -STOP "$jackd_pid"
  (cd work && JXP_MACHINE="mpu401 midi=\"jack:frozen-dump$attempt:input|\"" bounded setsid -w ../bin/syxdump bank.syx \
    >../syxdump.log 2>&1; echo $? >../syxdump.code) &
  utility=$!
  jack_client "$utility"
  wait_until 20 "waiting line of the utility" grep -q "^Waiting for the JACK server, which does not answer" syxdump.log
  ! grep -q "Sending" syxdump.log || fail "the utility sent into a frozen server"
  kill -CONT "$jackd_pid"
  wait "$utility"
  [ "$(cat syxdump.code)" = 0 ] || { cat syxdump.log >&2; fail "syxdump exit code $(cat syxdump.code)"; }
  [ "$(grep -c '^Waiting' syxdump.log)" = 1 ] || fail "more than one waiting line"
  for _ in $(seq 200); do [ "$(wc -l <"$dump_file")" -ge 64 ] && break; sleep 0.1; done
  _jack_stop "$dumper"
  [ "$(wc -l <"$dump_file")" -ge 64 ] && break
  [ "$(xruns)" -gt "$before" ] && [ "$attempt" -lt 3 ] || fail "only $(wc -l <"$dump_file") of 64 MIDI events arrived"
  echo "retry: $(wc -l <"$dump_file") of 64 MIDI events arrived, after XRuns of the server"
done
echo "ok: the utility waited for the frozen server and then sent the bank"
