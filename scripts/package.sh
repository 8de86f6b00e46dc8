#!/usr/bin/env bash
# Makes the Debian package timbrix_VERSION_ARCH.deb: builds the programs without
# the tests (optimised across files, as scripts/run.sh builds them) in BUILD_DIR
# (default build-deb/) for the prefix /usr, and packs them with CPack. Install it
# with  sudo apt install ./build-deb/timbrix_*.deb
#
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build-deb}
command -v dpkg-shlibdeps >/dev/null || { echo "package.sh: dpkg-shlibdeps is needed (apt install dpkg-dev)" >&2; exit 1; }
bash "$top/scripts/build.sh" "$dir" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/timbrix_*.deb
