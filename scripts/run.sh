#!/usr/bin/env bash
# Installs what building and running needs when it is missing, builds the two
# programs (no tests, no benchmarks), and starts the editor in the current
# directory (TIMBRIX.INI and the SYX directory live there). Arguments go to the editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" run
cmake -S "$top" -B "$top/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target timbrix syxdump
mkdir -p SYX
exec "$top/build/timbrix" "$@"
