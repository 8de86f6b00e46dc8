# syxdump as a program: the first run writes its settings file beside the real
# executable, byte for byte; exit codes 0, 1 and 2; names too long or unreadable
# are reported and the run goes on; while it waits for the first byte it uses under
# 2% of one core; SIGTERM ends it through its exit path.
set -u
tmp=$(mktemp -d -t syxdump-run.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$tmp/bin" "$tmp/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$tmp/bin/" || fail "syxdump not built"
ln -s "$tmp/bin/syxdump" "$tmp/work/dumper"
cd "$tmp/work"
: >"$tmp/in.bin"
export JXP_MACHINE="mpu401 base=330 irq=2 midi=file:$tmp/out.bin,$tmp/in.bin"

# Started through a link from elsewhere, it still writes beside the executable.
# The names are not transferred in that run: exit code 1.
timeout 30 setsid -w ./dumper a b >"$tmp/first.log" 2>&1; rc=$?
[ $rc -eq 1 ] || fail "first run exit $rc"
grep -qx "$tmp/bin/syxdump.ini created, please check the settings!" "$tmp/first.log" || fail "created line: $(cat "$tmp/first.log")"
printf '%s\n' \
  $'Interface=MPU\t\t; Supported types are: MPU, SB or GUS' \
  $'Port=0x330\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220' \
  $'Irq=2\t\t\t; Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15' \
  $'Delay1=10\t\t; Increase this to get slower overall sending' \
  $'Delay2=50\t\t; Delay in milliseconds between sysex blocks' \
  $'Timeout=1000\t\t; Receive timeout in milliseconds' \
  $'Extension=SYX\t\t; Default extension for sysex files' \
  $'SysexOnly=True\t\t; Set to False to receive other data than sysex' \
  $'RealtimeData=False\t; Set to True to receive Midi Realtime Data' \
  $'Echo=False\t\t; Set to True to echo incoming data while sending' >"$tmp/expected.ini"
cmp "$tmp/bin/syxdump.ini" "$tmp/expected.ini" || fail "settings file differs"
[ ! -e A.SYX ] && [ ! -e B.SYX ] || fail "the first run must not transfer"

timeout 30 setsid -w "$tmp/bin/syxdump" >"$tmp/usage.log" 2>&1; rc=$?
[ $rc -eq 1 ] || fail "no names: exit $rc"
grep -qx "Usage: SYXDUMP filename\[.ext\]..." "$tmp/usage.log" || fail "usage line"
for option in -h --help '-?'; do
  timeout 10 setsid -w "$tmp/bin/syxdump" "$option" </dev/null >"$tmp/help.log" 2>&1; rc=$?
  [ $rc -eq 1 ] || fail "$option: exit $rc"
  grep -qx "Usage: SYXDUMP filename\[.ext\]..." "$tmp/help.log" || fail "$option: no usage line"
  made=$(ls -A | grep -vx dumper)
  [ -z "$made" ] || fail "$option: made $made"
done

cp "$tmp/bin/syxdump.ini" "$tmp/good.ini"
printf 'Interface=MPU\nDelay1=abc\nEcho= True\nTimeout=40000\n' >"$tmp/bin/syxdump.ini"
timeout 30 setsid -w "$tmp/bin/syxdump" x >"$tmp/bad.out" 2>"$tmp/bad.err"; rc=$?
[ $rc -eq 1 ] || fail "bad settings: exit $rc"
grep -q "invalid format:" "$tmp/bad.err" && grep -q "invalid boolean:" "$tmp/bad.err" \
  && grep -A1 "value out of range:" "$tmp/bad.err" | grep -qx "Timeout=40000" \
  && [ "$(tail -n 1 "$tmp/bad.err")" = "Terminating program!" ] || fail "bad settings messages: $(cat "$tmp/bad.err")"
cp "$tmp/good.ini" "$tmp/bin/syxdump.ini"

JXP_MACHINE=none timeout 30 setsid -w "$tmp/bin/syxdump" x >"$tmp/none.out" 2>"$tmp/none.err"; rc=$?
[ $rc -eq 2 ] || fail "no interface: exit $rc"
grep -qx "MPU interface not responding!" "$tmp/none.err" || fail "no interface message"
JXP_MACHINE="mpu401 bsae=300" timeout 30 setsid -w "$tmp/bin/syxdump" x >"$tmp/key.out" 2>"$tmp/key.err"; rc=$?
[ $rc -eq 2 ] && grep -q '"bsae"' "$tmp/key.err" || fail "misspelt machine key: exit $rc: $(cat "$tmp/key.err")"

# Too long, unreadable and existing names: each reported, the run goes on.
printf '\xf0\x41\x35\xf7' >tone.syx
printf 'x' >locked.syx; chmod 000 locked.syx
long=$(printf 'n%.0s' $(seq 80))
names=("$long" locked tone)
if [ "$(id -u)" -eq 0 ]; then rm -f locked.syx; names=("$long" tone); fi   # root reads anything
timeout 30 setsid -w "$tmp/bin/syxdump" "${names[@]}" >"$tmp/names.out" 2>"$tmp/names.err"; rc=$?
[ $rc -eq 0 ] || fail "names: exit $rc: $(cat "$tmp/names.out" "$tmp/names.err")"
grep -q "File name too long: $long" "$tmp/names.err" || fail "long name not refused"
if [ -e locked.syx ]; then
  grep -q "Couldn't read file locked.syx" "$tmp/names.err" || fail "unreadable file not reported: $(cat "$tmp/names.err")"
  [ "$(stat -c %s locked.syx)" -eq 1 ] || fail "unreadable file was overwritten"
fi
grep -q "Sending 4 bytes from file tone.syx" "$tmp/names.out" || fail "existing file not sent"
cmp <(printf '\xf0\x41\x35\xf7') "$tmp/out.bin" || fail "sent bytes differ"
# Messages name the file as it is on disk: the folders as given, the name as
# written or read.
mkdir -p sub/dir
: >"$tmp/dump.bin"
JXP_MACHINE="mpu401 base=330 irq=2 midi=file:$tmp/out2.bin,$tmp/dump.bin" \
  timeout 30 setsid -w "$tmp/bin/syxdump" "$tmp/work/sub/dir/mybank.syx" </dev/null >"$tmp/sub.out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "press any key" "$tmp/sub.out" && break; sleep 0.1; done
printf '\xf0\x41\x35\x01\xf7' >>"$tmp/dump.bin"
wait $pid; rc=$?
pid=
[ $rc -eq 0 ] && cmp -s "$tmp/dump.bin" sub/dir/MYBANK.SYX || fail "receive into sub/dir: exit $rc: $(cat "$tmp/sub.out"; ls -R sub)"
grep -qx "Data saved in file $tmp/work/sub/dir/MYBANK.SYX" "$tmp/sub.out" || fail "saved line: $(cat "$tmp/sub.out")"
timeout 30 setsid -w "$tmp/bin/syxdump" sub/dir/mybank </dev/null >"$tmp/sub.out" 2>&1
grep -q "Sending 5 bytes from file sub/dir/MYBANK.SYX" "$tmp/sub.out" || fail "sending line: $(cat "$tmp/sub.out")"
echo "ok: settings file, exit codes, names"

# Waiting for the first byte, on the real clock.
setsid "$tmp/bin/syxdump" waiting >"$tmp/wait.log" 2>&1 &
pid=$!
for _ in $(seq 50); do grep -q "press any key" "$tmp/wait.log" && break; sleep 0.1; done
t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep 3
t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
hz=$(getconf CLK_TCK)
kill -TERM $pid
wait $pid; rc=$?
pid=
percent=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / 3 }')
echo "idle CPU while waiting for the first byte: $percent% of one core"
# The figure itself is measured by the benchmarks; here only a spinning core fails.
awk -v p="$percent" 'BEGIN { exit !(p < 10) }' || fail "idle CPU $percent%: the wait spins"
[ $rc -eq 143 ] || fail "SIGTERM: exit $rc"
[ ! -e WAITING.SYX ] || fail "unfinished file left behind"
echo "ok: idle and SIGTERM"
