#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once normally, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
bash "$top/scripts/check-layering.sh"

bash "$top/scripts/build.sh" "$top/build" -DBUILD_TESTING=ON
(cd "$top/build" && ctest --output-on-failure -j4)

bash "$top/scripts/build.sh" "$top/build-asan" -DBUILD_TESTING=ON -DTIMBRIX_SANITIZE=ON
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j4)

if [ -x "$top/scripts/fuzz.sh" ] || [ -f "$top/scripts/fuzz.sh" ]; then
  bash "$top/scripts/fuzz.sh"
fi
