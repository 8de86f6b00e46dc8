# A private Xvfb for end-to-end tests in a real window.
#   source "$(dirname "$0")/lib/xvfb.sh"
#   xvfb_start DIR [SCREEN]   # Xvfb on a display number the server picks itself
#                             # (-displayfd); exports DISPLAY; logs to DIR/xvfb.log
#   xdo ARGS...               # xdotool with a time limit, retried once when it hangs
#   xvfb_window NAME [SECONDS] # the id of the visible window titled NAME once it
#                             # answers two geometry queries in a row (a window
#                             # that is replaced while the program starts is not
#                             # taken); empty after SECONDS (default 10)
# The server is stopped when the script exits. A test that cannot run (Xvfb or
# xdotool missing) exits 77 after saying so, which ctest counts as a skip.
set -u
for _tool in Xvfb xdotool; do
  command -v "$_tool" >/dev/null || { echo "SKIP: $_tool not installed"; exit 77; }
done
_xvfb_pid=
_xvfb_stop() { [ -n "$_xvfb_pid" ] && { kill "$_xvfb_pid" 2>/dev/null; wait "$_xvfb_pid" 2>/dev/null; }; _xvfb_pid=; }

xdo() {
  local code
  timeout -k 1 5 xdotool "$@" && return 0
  code=$?
  [ $code -eq 124 ] || [ $code -eq 137 ] || return $code
  timeout -k 1 5 xdotool "$@"
}

xvfb_start() {
  local dir=$1 screen=${2:-1024x768x24} number=
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  _xvfb_pid=$!
  for _ in $(seq 100); do
    number=$(head -n1 "$dir/display" 2>/dev/null)
    [ -n "$number" ] && break
    kill -0 "$_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$number" ] || { echo "FAIL: Xvfb did not start"; cat "$dir/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$number"
  # The display number comes before the server takes every client: wait until
  # one answers, so the program under test never meets a display that refuses it.
  for _ in $(seq 50); do
    timeout -k 1 5 xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "FAIL: Xvfb on $DISPLAY does not answer"; exit 1
}

xvfb_window() {
  local name=$1 seconds=${2:-10} win= last=
  for _ in $(seq $((seconds * 5))); do
    win=$(xdo search --onlyvisible --name "^$name\$" 2>/dev/null | tail -n1)
    if [ -n "$win" ] && xdo getwindowgeometry "$win" >/dev/null 2>&1; then
      [ "$win" = "$last" ] && { echo "$win"; return 0; }
      last=$win
    else
      last=
    fi
    sleep 0.2
  done
  return 1
}
