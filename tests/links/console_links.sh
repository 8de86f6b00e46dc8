#!/usr/bin/env bash
# Usage: console_links.sh PROGRAM_LINKS
# A console program (the dump utility and its tests) links no SDL2 and no libpng:
# neither its targets (what CMake links, all the way down) nor ldd (what it loads)
# name them. PROGRAM_LINKS has one line a program: its file, then the targets it
# links. The first line is the editor's, which must name both, so that a change
# in what CMake or ldd reports cannot let the check pass without looking.
set -uo pipefail
command -v ldd >/dev/null || { echo "SKIP: ldd is missing"; exit 77; }
[ $# -eq 1 ] && [ -s "$1" ] || { echo "usage: $0 PROGRAM_LINKS"; exit 2; }

graphics_targets='PkgConfig::SDL2|PNG::PNG'

# The SDL2 and libpng sonames a program loads, one a line.
graphics_libraries() {
  local listing
  listing=$(ldd "$1") || { echo "FAIL: ldd $1 failed" >&2; return 1; }
  grep -oE '^[[:space:]]*lib(SDL2|png)[^ ]*\.so[^ ]*' <<<"$listing" | sed 's/^[[:space:]]*//' || true
}

status=0
first=1
while read -r program targets; do
  linked=$(tr ' ' '\n' <<<"$targets" | grep -xE "$graphics_targets")
  loaded=$(graphics_libraries "$program") || { status=1; continue; }
  if [ "$first" -eq 1 ]; then
    first=0
    for wanted in PkgConfig::SDL2 PNG::PNG; do
      grep -qx "$wanted" <<<"$linked" || { echo "FAIL: $program is not seen to link $wanted"; status=1; }
    done
    for wanted in libSDL2 libpng; do
      grep -q "^$wanted" <<<"$loaded" || { echo "FAIL: ldd does not show $wanted for $program"; status=1; }
    done
    continue
  fi
  if [ -n "$linked$loaded" ]; then
    echo "FAIL: $program links [" $linked "], loads [" $loaded "]"
    status=1
  else
    echo "ok: $program links and loads no SDL2 and no libpng"
  fi
done <"$1"
exit "$status"
