#!/usr/bin/env bash
# Runs the tests of one build with ctest and fails when a test was skipped, naming
# every one: ctest counts a skip (exit code 77, a program the test needs is
# missing) as passed, and CI installs everything the tests need.
#   scripts/run-tests.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -uo pipefail
dir=$1
shift
log="$dir/Testing/run-tests.log"
mkdir -p "$dir/Testing"
(cd "$dir" && ctest --output-on-failure "$@") 2>&1 | tee "$log"
code=${PIPESTATUS[0]}
# ctest's summary lists them as "<tab>NN - name (Skipped)".
skipped=$(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (Skipped)$/\1/p' "$log")
if [ -n "$skipped" ]; then
  echo "these tests were skipped, and a run of every test must run them all:"
  echo "$skipped" | sed 's/^/  /'
  [ "$code" -eq 0 ] && code=1
fi
exit "$code"
