#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UBSan and runs each
# briefly. FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
fixtures=${TIMBRIX_FIXTURES:-$top/tests/fixtures}
mkdir -p "$out"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$top")

# Tone files: the tone modules and the platform file layer, nothing that needs SDL.
clang++ "${flags[@]}" -o "$out/tone_files_fuzz" \
  "$top/tests/fuzz/tone_files_fuzz.cpp" \
  "$top/editor/tone/tone_files.cpp" "$top/editor/tone/tone_record.cpp" \
  "$top/editor/frame/editor_settings.cpp" "$top/platform/files.cpp"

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

# vjx8p's MIDI input and sound: its instrument modules, nothing of JACK.
vjx8p_sources=("$top"/vjx8p/synth/*.cpp "$top"/vjx8p/jx8p_state.cpp "$top"/vjx8p/midi_stream.cpp
  "$top"/vjx8p/jx8p_receive.cpp "$top"/vjx8p/panel.cpp "$top"/vjx8p/instrument.cpp)
clang++ "${flags[@]}" -o "$out/vjx8p_midi_fuzz" "$top/tests/fuzz/vjx8p_midi_fuzz.cpp" "${vjx8p_sources[@]}"
corpus="$out/vjx8p_midi_corpus"
mkdir -p "$corpus"
[ -f "$fixtures/jx8p-factory-bank-1-32.syx" ] && cp "$fixtures/jx8p-factory-bank-1-32.syx" "$corpus/factory-bank.syx"
printf '\x02\x90\x3c\x64\xc2\xb0\x40\x7f\x02\x80\x3c\x00' >"$corpus/notes"
echo "fuzzing vjx8p's MIDI input for ${seconds}s"
log="$out/vjx8p_midi_fuzz.log"
if ! "$out/vjx8p_midi_fuzz" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "vjx8p MIDI fuzzing found a fault (input saved in $out/)"
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
