# syxdump saving a dump when things go wrong. Onto a nearly full disk (a small
# tmpfs, as root; a file size limit otherwise): the reason is reported, no file
# of the name is left and the exit code is 1. Killed with SIGKILL while it
# receives: no file of the name, so the next run receives again, and that run
# removes the temporary file the killed one left once it is older than a minute.
# A FIFO of the name: refused at once with "Couldn't open file", never opened.
set -u
tmp=$(mktemp -d -t syxdump-save.XXXXXX)
pid=
mounted=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$tmp/bin" "$tmp/work"
cp "$TIMBRIX_BUILD_DIR/syxdump" "$tmp/bin/" || fail "syxdump not built"
syxdump="$tmp/bin/syxdump"
JXP_MACHINE="mpu401 midi=none" timeout 30 setsid -w "$syxdump" >/dev/null 2>&1 || fail "first run"
bank="$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx"
for _ in 1 2 3 4 5 6; do cat "$bank"; done >"$tmp/dump.bin"   # 14 976 bytes

# start DIR NAME OUT: syxdump receiving into DIR/NAME in the background, its
# output in OUT, once it listens (a card drops what came before its reset).
start() {
  : >"$tmp/in.bin"
  (cd "$1" && JXP_MACHINE="mpu401 midi=file:$tmp/out.bin,$tmp/in.bin" \
    exec timeout 90 setsid -w "$syxdump" "$2" </dev/null >"$3" 2>"$3.err") &
  pid=$!
  for _ in $(seq 900); do grep -q "press any key" "$3" && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
}
# run DIR NAME BYTES: a whole receive of the bytes of file BYTES; its exit code.
run() {
  start "$1" "$2" "$tmp/run.out"
  cat "$3" >>"$tmp/in.bin"
  wait "$pid"
  local rc=$?
  pid=
  return $rc
}

# --- a nearly full disk ----------------------------------------------------------
disk="$tmp/disk"
mkdir -p "$disk"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=12k tmpfs "$disk" 2>/dev/null; then
  mounted=$disk
  run "$disk" backup "$tmp/dump.bin"; rc=$?
  reason="No space left on device"
else
  (ulimit -f 8; trap '' XFSZ; run "$disk" backup "$tmp/dump.bin"); rc=$?
  reason="File too large"
fi
[ $rc -eq 1 ] || fail "full disk: exit $rc: $(cat "$tmp/run.out" "$tmp/run.out.err")"
grep -q "Received bytes:  14976" "$tmp/run.out" || fail "received total: $(cat "$tmp/run.out")"
grep -q "Data saved" "$tmp/run.out" && fail "a failed save reported as saved"
grep -qx "Error! Data could not be saved in file BACKUP.SYX: $reason" "$tmp/run.out.err" \
  || fail "no reason given: $(cat "$tmp/run.out.err")"
[ -z "$(ls -A "$disk")" ] || fail "left behind on the full disk: $(ls -A "$disk")"
echo "ok: full disk reported with exit code 1, nothing left"

# --- killed while receiving ---------------------------------------------------
work="$tmp/work"
sed -i 's/^Timeout=1000/Timeout=20000/' "$tmp/bin/syxdump.ini"
start "$work" killed "$tmp/kill.out"
head -c 100 "$bank" >>"$tmp/in.bin"   # a dump that has begun and goes on
for _ in $(seq 200); do grep -q "Receiving" "$tmp/kill.out" && break; sleep 0.05; done
grep -q "Receiving" "$tmp/kill.out" || fail "the receive did not start: $(cat "$tmp/kill.out")"
pkill -KILL -P "$pid" -x syxdump   # the utility itself, under timeout and setsid
wait "$pid" 2>/dev/null
pid=
sed -i 's/^Timeout=20000/Timeout=1000/' "$tmp/bin/syxdump.ini"
[ ! -e "$work/KILLED.SYX" ] || fail "a killed receive left KILLED.SYX"
left=$(ls -A "$work")
[ -n "$left" ] || fail "the temporary file of the killed run is gone already"
touch -d '2 minutes ago' "$work/$left"
run "$work" killed "$bank" || fail "second run: exit $?: $(cat "$tmp/run.out.err")"
grep -q "Start dump" "$tmp/run.out" || fail "the second run did not receive: $(cat "$tmp/run.out")"
cmp "$work/KILLED.SYX" "$bank" || fail "second run's file differs"
[ "$(ls -A "$work")" = "KILLED.SYX" ] || fail "stale temporary file kept: $(ls -A "$work")"
echo "ok: a killed receive leaves no file of the name; its leftover is removed later"

# --- a FIFO of the name ---------------------------------------------------------
mkfifo "$work/FIFO.SYX"
run "$work" fifo "$bank"; rc=$?
[ $rc -eq 1 ] || fail "FIFO: exit $rc (124: it hung)"
grep -qx "Error! Couldn't open file FIFO.SYX!" "$tmp/run.out.err" || fail "FIFO message: $(cat "$tmp/run.out.err")"
[ -p "$work/FIFO.SYX" ] || fail "the FIFO was replaced"
echo "ok: a FIFO is refused"
