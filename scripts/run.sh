#!/usr/bin/env bash
# Installs what building and running needs when it is missing, builds the programs
# the README runs from build/ (timbrix, syxdump, vjx8p; no tests, no benchmarks),
# and starts the editor in the current directory (TIMBRIX.INI and the SYX directory
# live there; the editor makes SYX with its sample sound when it is missing).
# Arguments go to the editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" run
cmake -S "$top" -B "$top/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target timbrix syxdump vjx8p
exec "$top/build/timbrix" "$@"
