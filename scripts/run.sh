#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in the current directory
# (TIMBRIX.INI and the SYX directory live there; the editor makes SYX with its
# sample sound when it is missing). Arguments go to the editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
exec "$top/build/timbrix" "$@"
