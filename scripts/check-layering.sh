#!/usr/bin/env bash
# A backstop for the layering the build already enforces (host libraries' headers
# are visible only inside their wing): no host header outside its wing, a wing
# includes only the wings listed for it (docs/architecture.md), a private/ header
# only from its own wing (and the tests), the dump utility nothing of the editor
# and, being a console program, nothing of the presenter or the snapshots (which
# bring SDL2 and libpng), vjx8p only itself and the instrument's formats (jx8p/),
# and jx8p/ nothing but itself and the standard library.
# tests/tools/ holds peers that stand in for other programs in end-to-end tests;
# they use JACK as those programs would.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
status=0
fail() { echo "$1"; echo "$2"; status=1; }

bad=$(grep -rnE '#\s*include\s*[<"](SDL|SDL2/)' editor dumputil tests platform --include='*.cpp' --include='*.h' |
  grep -v '^platform/presentation/' || true)
[ -z "$bad" ] || fail "SDL included outside platform/presentation/:" "$bad"
bad=$(grep -rnE '#\s*include\s*[<"](RtMidi|rtmidi/|jack/|alsa/)' editor dumputil tests platform --include='*.cpp' --include='*.h' |
  grep -v '^platform/host/' | grep -v '^tests/tools/' || true)
[ -z "$bad" ] || fail "RtMidi, JACK or ALSA included outside platform/host/:" "$bad"
bad=$(grep -rnE '#\s*include\s*[<"](png|libpng[0-9]*/png)\.h' editor dumputil tests platform --include='*.cpp' --include='*.h' |
  grep -v '^platform/snapshot/' | grep -v '^tests/platform/snapshot/' || true)
[ -z "$bad" ] || fail "libpng included outside platform/snapshot/:" "$bad"

# wing: the wings it may include besides itself
declare -A allowed=(
  [machine]=""
  [video]=""
  [snapshot]="video"
  [input]="machine video"
  [presentation]="machine video snapshot input"
  [host]="machine input"
  [runtime]="machine video input host"
)
for wing in "${!allowed[@]}"; do
  ok="$wing ${allowed[$wing]}"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    other=$(sed -E 's#.*"platform/([a-z]+)/.*#\1#' <<<"$line")
    [[ " $ok " == *" $other "* ]] || fail "platform/$wing includes a wing it may not use:" "$line"
  done < <(grep -rnE '#\s*include\s*"platform/[a-z]+/' "platform/$wing" || true)
done

bad=$(grep -rnE '#\s*include\s*"platform/[a-z]+/private/' platform editor dumputil --include='*.cpp' --include='*.h' |
  awk -F: '{ split($1, p, "/"); match($0, /"platform\/[a-z]+\//); w = substr($0, RSTART + 10, RLENGTH - 11);
             if (p[1] != "platform" || p[2] != w) print }' || true)
[ -z "$bad" ] || fail "A private header included outside its wing:" "$bad"

bad=$(grep -rnE '#\s*include\s*"editor/' dumputil 2>/dev/null || true)
[ -z "$bad" ] || fail "The dump utility includes editor code:" "$bad"
bad=$(grep -rnE '#\s*include\s*"platform/(presentation|snapshot)/' dumputil 2>/dev/null || true)
[ -z "$bad" ] || fail "The dump utility includes the presenter or the snapshots:" "$bad"
bad=$(grep -rnE '#\s*include\s*"' vjx8p 2>/dev/null | grep -vE '#\s*include\s*"(vjx8p|jx8p)/' || true)
[ -z "$bad" ] || fail "vjx8p includes code other than its own and the instrument's formats (jx8p/):" "$bad"
# jx8p/ is pure: the standard library and its own headers only.
bad=$(grep -rnE '#\s*include\s*"' jx8p 2>/dev/null | grep -vE '#\s*include\s*"jx8p/' || true)
[ -z "$bad" ] || fail "jx8p/ includes code of another part:" "$bad"
bad=$(grep -rnE '#\s*include\s*<(SDL|SDL2/|RtMidi|rtmidi/|jack/|alsa/|png|zlib)' jx8p 2>/dev/null || true)
[ -z "$bad" ] || fail "jx8p/ includes a host library:" "$bad"

# The editor's folders (docs/architecture.md): folder, and what it may include
# besides itself and the standard library.
declare -A editorAllowed=(
  [tone]="jx8p platform/host"
  [midi]="editor/tone jx8p platform"
  [ui]="platform"
  [screens]="editor/ui editor/tone editor/midi jx8p platform"
  [frame]="editor/screens editor/ui editor/tone editor/midi jx8p platform"
)
for folder in "${!editorAllowed[@]}"; do
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    used=$(sed -E 's#.*include[[:space:]]*"([^"]*)".*#\1#' <<<"$line")
    ok=0
    for allowed in "editor/$folder" ${editorAllowed[$folder]}; do
      [[ "$used" == "$allowed/"* ]] && ok=1
    done
    [ "$ok" = 1 ] || fail "editor/$folder includes what it may not use:" "$line"
  done < <(grep -rnE '#\s*include\s*"' "editor/$folder" || true)
done

[ "$status" -eq 0 ] && echo "layering ok"
exit "$status"
