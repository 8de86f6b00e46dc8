#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz, libFuzzer with AddressSanitizer and UBSan)
# with clang and runs each for FUZZ_SECONDS (default 20) on its corpus: the cases
# in tests/fuzz/corpus/<name>/ (earlier faults among them) plus what earlier runs
# found. The targets run at the same time, so this takes FUZZ_SECONDS plus
# the build (about a minute the first time).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
fixtures=${TIMBRIX_FIXTURES:-$top/tests/fixtures}
targets=(tone_files tone_bank editor_settings utility_settings script machine vjx8p_midi vjx8p_bank vjx8p_script vjx8p_events
         knob_file)

# A build directory made by scripts/test.sh (tests and fuzz targets) is used as it is.
if [ -f "$out/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$out" -DTIMBRIX_FUZZ=ON >/dev/null
else
  CC=clang CXX=clang++ cmake -S "$top" -B "$out" -DBUILD_TESTING=OFF -DTIMBRIX_FUZZ=ON >/dev/null
fi
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

# The tone files' and the banks' corpora start from the factory bank and pieces of it.
mkdir -p "$out/corpus/tone_files" "$out/corpus/tone_bank"
if [ -f "$fixtures/jx8p-factory-bank-1-32.syx" ]; then
  cp "$fixtures/jx8p-factory-bank-1-32.syx" "$out/corpus/tone_files/factory-bank.syx"
  head -c 67 "$fixtures/jx8p-factory-bank-1-32.syx" >"$out/corpus/tone_files/one-tone.syx"
  head -c 89 "$fixtures/jx8p-factory-bank-1-32.syx" >"$out/corpus/tone_files/tone-89.syx"
  cp "$fixtures/jx8p-factory-bank-1-32.syx" "$out/corpus/tone_bank/factory-bank.syx"
  head -c 500 "$fixtures/jx8p-factory-bank-1-32.syx" >"$out/corpus/tone_bank/bank-cut.syx"
fi
# vjx8p's MIDI input: the factory bank and a few notes with running status.
mkdir -p "$out/corpus/vjx8p_midi"
[ -f "$fixtures/jx8p-factory-bank-1-32.syx" ] && cp "$fixtures/jx8p-factory-bank-1-32.syx" "$out/corpus/vjx8p_midi/factory-bank.syx"
printf '\x02\x90\x3c\x64\xc2\xb0\x40\x7f\x02\x80\x3c\x00' >"$out/corpus/vjx8p_midi/notes"
# vjx8p's bank file: the factory bank. Its scripts and event files: tests/fuzz/corpus.
mkdir -p "$out/corpus/vjx8p_bank"
[ -f "$fixtures/jx8p-factory-bank-1-32.syx" ] && cp "$fixtures/jx8p-factory-bank-1-32.syx" "$out/corpus/vjx8p_bank/factory-bank.syx"

# The targets run side by side, each on one core.
pids=()
for name in "${targets[@]}"; do
  corpus="$out/corpus/$name"
  mkdir -p "$corpus" "$out/tmp-$name"
  [ -d "$top/tests/fuzz/corpus/$name" ] && cp "$top/tests/fuzz/corpus/$name"/* "$corpus"/
  TMPDIR="$out/tmp-$name" "$out/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=9000 \
    -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" >"$out/$name.log" 2>&1 &
  pids+=($!)
done
echo "fuzzing ${targets[*]} for ${seconds}s"
failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -E '^stat::number_of_executed_units' "$out/$name.log" | awk '{print $2}') runs"
  else
    tail -n 60 "$out/$name.log"
    echo "$name fuzzing found a fault (input saved in $out/)"
    failed=1
  fi
  rm -rf "$out/tmp-$name"
done
exit $failed
