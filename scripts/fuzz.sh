#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UBSan and runs each
# briefly. FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
fixtures=${TIMBRIX_FIXTURES:-$top/tests/fixtures}
mkdir -p "$out"

# The fuzz targets are CMake targets of a clang build with TIMBRIX_FUZZ; the tone
# files target links the tone library, nothing that needs SDL.
CC=clang CXX=clang++ cmake -S "$top" -B "$out" -DTIMBRIX_FUZZ=ON >/dev/null
cmake --build "$out" -j8 --target tone_files_fuzz >/dev/null
cp "$out/tests/tone_files_fuzz" "$out/tone_files_fuzz"

corpus="$out/tone_files_corpus"
mkdir -p "$corpus"
if [ -f "$fixtures/jx8p-factory-bank-1-32.syx" ]; then
  cp "$fixtures/jx8p-factory-bank-1-32.syx" "$corpus/factory-bank.syx"
  head -c 67 "$fixtures/jx8p-factory-bank-1-32.syx" >"$corpus/one-tone.syx"
  head -c 89 "$fixtures/jx8p-factory-bank-1-32.syx" >"$corpus/tone-89.syx"
fi
mkdir -p "$out/tmp"
echo "fuzzing tone files for ${seconds}s"
log="$out/tone_files_fuzz.log"
if ! TMPDIR="$out/tmp" "$out/tone_files_fuzz" -max_total_time="$seconds" -max_len=9000 \
    -artifact_prefix="$out/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "tone files fuzzing found a fault (input saved in $out/)"
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
rm -rf "$out/tmp"
