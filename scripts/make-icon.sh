#!/usr/bin/env bash
# Makes the desktop icons data/icons/timbrix-SIZE.png from the editor's own logo:
# a scripted headless run of the real editor snaps its main menu, and the logo
# with its version line (83 x 24 at 55,38) is cut out, enlarged three times pixel
# for pixel onto a raised square of the menu's grey (256 x 256), and made smaller
# for the other sizes. Needs ImageMagick.
#
#   scripts/make-icon.sh [BUILD_DIR] [OUTPUT_DIR]   (defaults build/, data/icons/)
#   scripts/make-icon.sh --program TIMBRIX OUTPUT_DIR  (that program, nothing built)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --program ]; then
  program=$2
  out=$3
else
  build=${1:-$top/build}
  out=${2:-$top/data/icons}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    bash "$top/scripts/build.sh" "$build"
  else
    cmake --build "$build" -j"$(nproc)" --target timbrix >/dev/null
  fi
  program=$(cd "$build" && pwd)/timbrix
fi
command -v convert >/dev/null || { echo "make-icon.sh: ImageMagick (convert) is needed" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/timbrix-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
printf '%s\n' "wait 1500" "snap $tmp/menu.png" "key q" >"$tmp/script.txt"
if ! (cd "$tmp" && JXP_VIDEO=headless JXP_CLOCK=virtual JXP_SCRIPT="$tmp/script.txt" JXP_SCRIPT_IDLE_EXIT=3000 \
      JXP_MACHINE="mpu401 midi=file:$tmp/midi.out" "$program" </dev/null >"$tmp/run.log" 2>&1) || [ ! -f "$tmp/menu.png" ]; then
  cat "$tmp/run.log" >&2
  echo "make-icon.sh: the editor's run failed" >&2
  exit 1
fi

mkdir -p "$out"
# Without the text chunks (dates) the files come out the same from run to run.
keep=(-strip -define png:exclude-chunks=date,time)
convert "$tmp/menu.png" -crop 83x24+55+38 +repage -filter point -resize 300% \
  -background '#aaaaaa' -gravity center -extent 256x256 -raise 3 "${keep[@]}" PNG32:"$out/timbrix-256.png"
for size in 128 48; do
  convert "$out/timbrix-256.png" -filter box -resize ${size}x${size} "${keep[@]}" PNG32:"$out/timbrix-$size.png"
done
echo "made $(ls "$out"/timbrix-*.png | tr '\n' ' ')"
