# The main menu in a real window under a private Xvfb server, driven by real X
# input from xdotool: a click on MIDI CHANNEL changes the number shown on the
# button, Q ends the program with exit code 0. Screenshots of the whole X screen
# before and after the click are compared where the number is drawn; with
# TIMBRIX_SHOT_DIR set they are kept there.
set -u
command -v import >/dev/null && command -v compare >/dev/null || { echo "SKIP: ImageMagick not installed"; exit 77; }
source "$(dirname "$0")/lib/xvfb.sh"
tmp=$(mktemp -d -t timbrix-xvfb.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  _xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$tmp"/*.log; do [ -f "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}
wait_for() {   # condition command, seconds
  local seconds=$2
  for _ in $(seq $((seconds * 10))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

xvfb_start "$tmp"
wait_for "xdo getmouselocation >/dev/null 2>&1" 10 || fail "Xvfb does not answer"

cd "$tmp"
timeout -k 5 120 env -u JXP_VIDEO JXP_SCALE=1 JXP_TRACE=1 JXP_MACHINE="mpu401 midi=none" "$TIMBRIX_BUILD_DIR/timbrix" \
  </dev/null >"$tmp/timbrix.log" 2>"$tmp/trace.log" &
timbrix=$!
pids+=($timbrix)
wait_for "grep -q 'main menu ready' trace.log" 20 || fail "no main menu"
window=$(xdo search --sync --onlyvisible --name '^TIMBRIX$' | head -n1)
[ -n "$window" ] || fail "no TIMBRIX window"
eval "$(xdo getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x${HEIGHT}"
sleep 0.5
number_region="40x30+$((X + 555))+$((Y + 327))"
timeout 10 import -window root before.png || fail "screenshot failed"

xdo mousemove --window "$window" 445 345 click 1
wait_for "grep -q 'midi channel 2' trace.log" 10 || fail "the click did not change the channel"
sleep 0.8   # the press shows for 250 ms, then the button is drawn at rest
timeout 10 import -window root after.png || fail "screenshot failed"
differing=$(compare -metric AE -crop "$number_region" before.png after.png null: 2>&1) || true
[ "${differing%% *}" != 0 ] || fail "the number on MIDI CHANNEL looks the same"

xdo key q
wait_for "! kill -0 $timbrix 2>/dev/null" 10 || fail "Q did not end timbrix"
wait "$timbrix"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
grep -q "^C:2" TIMBRIX.INI || fail "channel 2 not saved"
if [ -n "${TIMBRIX_SHOT_DIR:-}" ]; then cp before.png after.png "$TIMBRIX_SHOT_DIR"/; fi
echo "ok: click on MIDI CHANNEL shows 2, Q exits 0 ($differing pixels changed)"
