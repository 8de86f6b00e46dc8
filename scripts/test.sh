#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally, once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), then the fuzz targets briefly.
# A test that was skipped fails the run (scripts/run-tests.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests wait on servers and clocks far more than they compute, and each has its
# own JACK server, display and folder: twelve at a time.
jobs=${TIMBRIX_TEST_JOBS:-12}
bash "$top/scripts/deps.sh" test
bash "$top/scripts/check-layering.sh"

bash "$top/scripts/build.sh" "$top/build" -DBUILD_TESTING=ON

# The sanitizer build is clang's with the fuzz targets: one build serves the tests
# under AddressSanitizer and UBSan and the fuzzing after them. It is made while the
# first build's tests run: they are made to pass on a machine kept busy.
sanitizer_log=$(mktemp)
trap 'rm -f "$sanitizer_log"' EXIT
(CC=clang CXX=clang++ bash "$top/scripts/build.sh" "$top/build-fuzz" -DBUILD_TESTING=ON -DTIMBRIX_FUZZ=ON \
  >"$sanitizer_log" 2>&1) &
sanitizer_build=$!
tests=0
bash "$top/scripts/run-tests.sh" "$top/build" -j"$jobs" || tests=$?
if ! wait "$sanitizer_build"; then
  tail -n 80 "$sanitizer_log"
  echo "the sanitizer build failed"
  exit 1
fi
[ "$tests" -eq 0 ] || exit "$tests"

ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 bash "$top/scripts/run-tests.sh" "$top/build-fuzz" -j"$jobs"

FUZZ_BUILD_DIR="$top/build-fuzz" bash "$top/scripts/fuzz.sh"
