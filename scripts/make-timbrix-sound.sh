#!/usr/bin/env bash
# Makes data/TIMBRIX.SYX, the sound help page 4 ("B A S I C   E F F E C T S")
# suggests loading, by following that page's steps in the real editor: a scripted
# headless run on the virtual clock that edits a NEW TONE and saves it with the
# Save Tone dialog.
#
#   scripts/make-timbrix-sound.sh [BUILD_DIR] [OUTPUT]   (defaults build/, data/TIMBRIX.SYX)
#   scripts/make-timbrix-sound.sh --program TIMBRIX OUTPUT  (that program, nothing built)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --program ]; then
  program=$2
  out=$3
else
  build=${1:-$top/build}
  out=${2:-$top/data/TIMBRIX.SYX}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    bash "$top/scripts/build.sh" "$build"
  else
    cmake --build "$build" -j"$(nproc)" --target timbrix >/dev/null
  fi
  program=$build/timbrix
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/timbrix-sound.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/SYX"

# The Edit Tone screen starts on DCO-1 RANGE; a section's letter leads to its first
# control, Tab to the next; Home pulls a slider up to the top, Up/PgUp step it by
# 1/16, a switch steps by one position. A new tone has every slider at 0, both
# ranges at 16', VCA MODE at GATE, FINE TUNE at +0.
cat >"$tmp/script.txt" <<'STEPS'
wait 1500
# NEW TONE in the main menu
key n
wait 800
pace 20
# Pull up VCF Cutoff, VCA Level and Mixer (DCO-1).
key F Tab Home
key A Home
key M Home
# VCA Mode GATE (as a new tone has it), DCO-1 16' (as it has too) and Square WAVEFORM.
key d Tab Up
# DCO-2 16' (already) and Square WAVEFORM, too.
key D Tab Up
# Raise Mixer (DCO-2); FINE DETUNE (DCO-2) to +10.
key M Tab Home
key D Tab Tab Tab Tab
key Up Up Up Up Up Up Up Up Up Up Up Up
# CHORUS to 1.
key O Up
# VCF LFO to 60, LFO Rate to 50, LFO to Sine WAVEFORM.
key F Tab Tab Tab PgUp PgUp PgUp Up Up Up Up Up Up Up Up Up Up Up Up
key L Up Up Tab Tab PgUp PgUp PgUp Up Up
# Lower the VCF Cutoff to 50.
key F Tab PgDn PgDn PgDn PgDn Down Down Down Down Down Down Down Down Down Down Down Down Down
pace 0
sync
wait 300
# Back to the main menu; SAVE TONE as TIMBRIX; QUIT.
key Enter
wait 800
key s
wait 800
keys TIMBRIX
key Enter
wait 1000
key q
STEPS

(cd "$tmp" && JXP_VIDEO=headless JXP_CLOCK=virtual JXP_SCRIPT="$tmp/script.txt" JXP_SCRIPT_IDLE_EXIT=3000 \
  JXP_MACHINE="mpu401 base=330 irq=2 midi=file:$tmp/midi.out" "$program" "-P$tmp/SYX/" </dev/null \
  >"$tmp/run.log" 2>&1) || { cat "$tmp/run.log" >&2; echo "make-timbrix-sound: the editor failed" >&2; exit 1; }
saved=$(find "$tmp/SYX" -maxdepth 1 -iname TIMBRIX.SYX | head -n 1)
[ -n "$saved" ] || { cat "$tmp/run.log" >&2; echo "make-timbrix-sound: nothing saved" >&2; exit 1; }
cp "$saved" "$out"
