#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally, once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), and the fuzz targets briefly beside the second.
# A test that was skipped fails the run (scripts/run-tests.sh), and so does anything
# the run left in /tmp: all it makes stays in build/ and build-fuzz/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests wait on servers and clocks far more than they compute (a whole pass keeps
# about one and a half cores busy), and each has its own JACK server, display and
# folder: 32 at a time, so a pass takes about as long as its slowest test.
jobs=${TIMBRIX_TEST_JOBS:-32}
if [ "${1:-}" != --private-tmp ]; then
  bash "$top/scripts/deps.sh" test
  bash "$top/scripts/check-layering.sh"
  # Run as root, the rest runs with build/tmp as its /tmp, where nothing else on the
  # machine writes: whatever is there at the end this run left behind.
  if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    rm -rf "$top/build/tmp"
    mkdir -p "$top/build/tmp"
    chmod 1777 "$top/build/tmp"
    exec unshare --mount --propagation private \
      bash -c 'mount --bind "$1" /tmp && exec bash "$2" --private-tmp' bash "$top/build/tmp" "$0"
  fi
fi

# Otherwise what is new in /tmp and the user's is taken for this run's (so another
# program of the same user writing there meanwhile is named, too).
mkdir -p "$top/build"
marker="$top/build/test-run-start"
touch "$marker"
left_behind() {
  local code=$? left
  if [ "${1:-}" = --private-tmp ]; then
    left=$(find /tmp -mindepth 1 -maxdepth 1)
  else
    left=$(find /tmp -mindepth 1 -maxdepth 1 -newer "$marker" -user "$(id -u)" 2>/dev/null)
  fi
  if [ -n "$left" ]; then
    echo "the run left these in /tmp:"
    echo "$left" | sed 's/^/  /'
    [ "$code" -eq 0 ] && code=1
  fi
  exit "$code"
}
trap 'left_behind "$@"' EXIT

bash "$top/scripts/build.sh" "$top/build" -DBUILD_TESTING=ON

# The sanitizer build is clang's with the fuzz targets: one build serves the tests
# under AddressSanitizer and UBSan and the fuzzing beside them. It is made while the
# first build's tests run, at the lowest priority: the tests' servers and programs
# wait for no compiler, and the build takes the cores their waits leave.
sanitizer_log="$top/build/sanitizer-build.log"
(CC=clang CXX=clang++ nice -n 19 bash "$top/scripts/build.sh" "$top/build-fuzz" -DBUILD_TESTING=ON -DTIMBRIX_FUZZ=ON \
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

# The fuzz targets run beside the sanitizer pass, on the cores its waiting tests leave
# free, and at the lowest priority: a JACK test's server never waits for a fuzzer.
fuzz_log="$top/build-fuzz/fuzz.log"
(FUZZ_BUILD_DIR="$top/build-fuzz" nice -n 19 bash "$top/scripts/fuzz.sh" >"$fuzz_log" 2>&1) &
fuzzing=$!
sanitized=0
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 bash "$top/scripts/run-tests.sh" "$top/build-fuzz" -j"$jobs" || sanitized=$?
fuzzed=0
wait "$fuzzing" || fuzzed=$?
cat "$fuzz_log"
[ "$fuzzed" -eq 0 ] || echo "fuzzing failed"
[ "$sanitized" -eq 0 ] || exit "$sanitized"
exit "$fuzzed"
