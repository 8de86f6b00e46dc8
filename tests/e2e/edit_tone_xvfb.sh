# The Edit Tone screen in a real SDL window under a private Xvfb, driven by xdotool:
# a Tab walk and a drag on VCF CUTOFF, with MIDI going to a file cable. A real
# window runs on the host clock, so this test waits in real time.
set -u
source "$(dirname "$0")/lib/xvfb.sh"
work=$(mktemp -d -t timbrix-xvfb.XXXXXX)
pid=
trap '[ -n "$pid" ] && { kill $pid 2>/dev/null; wait $pid 2>/dev/null; }; _xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work" 800x600x24
cd "$work"
unset JXP_VIDEO
JXP_SCALE=1 JXP_MACHINE="mpu401 midi=file:$work/midi.out" timeout -k 5 120 "$TIMBRIX_BUILD_DIR/timbrix" >"$work/log" 2>&1 &
pid=$!
win=$(xvfb_window TIMBRIX 10) || { cat "$work/log"; echo "FAIL: no TIMBRIX window"; exit 1; }
sleep 1
xdo windowfocus "$win" 2>/dev/null
geometry=$(xdo getwindowgeometry --shell "$win") || { echo "FAIL: the TIMBRIX window went away"; exit 1; }
eval "$geometry"

xdo key --window "$win" e
sleep 1
for _ in 1 2 3; do xdo key --window "$win" Tab; sleep 0.2; done
xdo mousemove $((X + 420)) $((Y + 120))   # the knob of VCF CUTOFF at 0
sleep 0.3
xdo mousedown 1
sleep 0.3
for _ in 1 2 3 4 5; do xdo mousemove_relative -- 0 -2; sleep 0.1; done   # 4 mickeys each
sleep 0.3
xdo mouseup 1
sleep 0.5
xdo key --window "$win" Return
sleep 0.8
xdo key --window "$win" q
sleep 0.5
xdo key --window "$win" q
for _ in $(seq 30); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done

sent=$(od -An -tx1 -v "$work/midi.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
startup=$(for _ in 1 2; do for c in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do printf 'b%s 7b 00 ' $c; done; done)
walk="${startup}f0 41 36 00 21 20 01 0c 00 f7 f0 41 36 00 21 20 01 0d 40 f7 f0 41 36 00 21 20 01 0e 00 f7"
# The host may merge pointer moves into fewer readings: the values must rise and
# end at 10 (20 mickeys), the last one sent twice (the drag, then the event's end).
drag=$(echo "${sent#"$walk"}" | grep -o 'f0 41 36 00 21 20 01 22 .. f7' | cut -d' ' -f9 | tr '\n' ' ')
rising=1
previous=-1
for v in $drag; do
  n=$((16#$v))
  [ $n -ge $previous ] || rising=0
  previous=$n
done
drag=${drag% }
if [ "${sent#"$walk"}" = "$sent" ] || [ $rising = 0 ] || [[ "$drag" != *"0a 0a" ]]; then
  echo "sent: $sent"
  echo "drag values: $drag"
  echo "FAIL: Tab walk and drag in a real window"
  exit 1
fi
echo "ok: Tab walk and drag in a real window (drag values $drag)"
