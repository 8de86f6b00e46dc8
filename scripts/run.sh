#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in the current directory
# (TIMBRIX.INI and the SYX directory live there). Arguments go to the editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
mkdir -p SYX
exec "$top/build/timbrix" "$@"
