#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz, libFuzzer with AddressSanitizer and UBSan)
# with clang and runs each for FUZZ_SECONDS (default 12) on its corpus: the cases
# in tests/fuzz/corpus/<name>/ (earlier faults among them) plus what earlier runs
# found. The five targets take about a minute, the first build a minute more.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-12}
fixtures=${TIMBRIX_FIXTURES:-$top/tests/fixtures}
targets=(tone_files editor_settings utility_settings script machine)

CC=clang CXX=clang++ cmake -S "$top" -B "$out" -DBUILD_TESTING=OFF -DTIMBRIX_FUZZ=ON >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

# The tone files' corpus starts from the factory bank and two pieces of it.
mkdir -p "$out/corpus/tone_files"
if [ -f "$fixtures/jx8p-factory-bank-1-32.syx" ]; then
  cp "$fixtures/jx8p-factory-bank-1-32.syx" "$out/corpus/tone_files/factory-bank.syx"
  head -c 67 "$fixtures/jx8p-factory-bank-1-32.syx" >"$out/corpus/tone_files/one-tone.syx"
  head -c 89 "$fixtures/jx8p-factory-bank-1-32.syx" >"$out/corpus/tone_files/tone-89.syx"
fi

for name in "${targets[@]}"; do
  corpus="$out/corpus/$name"
  mkdir -p "$corpus" "$out/tmp"
  [ -d "$top/tests/fuzz/corpus/$name" ] && cp "$top/tests/fuzz/corpus/$name"/* "$corpus"/
  log="$out/$name.log"
  echo "fuzzing $name for ${seconds}s"
  if ! TMPDIR="$out/tmp" "$out/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=9000 \
      -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name fuzzing found a fault (input saved in $out/)"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  rm -rf "$out/tmp"
done
