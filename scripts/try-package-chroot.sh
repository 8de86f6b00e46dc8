#!/usr/bin/env bash
# Tries the Debian package on a fresh Debian 12 (bookworm) as a new user's machine
# would have it: makes a minimal system with debootstrap in CHROOT_DIR (once; it
# needs the network), and runs scripts/try-package.sh inside it, so that apt
# resolves every dependency of the package from the archive. Run as root, never
# from a test. The chroot's mounts live in a mount namespace of this script's own.
#
#   scripts/try-package-chroot.sh PACKAGE.deb [CHROOT_DIR]   (default /var/tmp/timbrix-bookworm)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
root=${2:-/var/tmp/timbrix-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "try-package-chroot.sh: run as root" >&2; exit 1; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
# What the try itself needs (not the package's dependencies): the display and its tools.
mkdir -p "$root/opt/try/scripts" "$root/opt/try/tests/e2e/lib"
cp "$top/scripts/try-package.sh" "$root/opt/try/scripts/"
cp "$top/tests/e2e/lib/xvfb.sh" "$root/opt/try/tests/e2e/lib/"
cp "$deb" "$root/opt/try/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

exec unshare -m --propagation private bash -c '
  set -euo pipefail
  root=$1 deb=$2
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  inside() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
  echo "== a fresh Debian $(cat "$root/etc/debian_version"): timbrix, its libraries?"
  inside sh -c "dpkg -l timbrix libsdl2-2.0-0 libjack-jackd2-0 libasound2 libpng16-16 hershey-fonts-data 2>/dev/null | grep ^ii || echo none of them installed"
  inside apt-get update -qq
  inside apt-get install -y -qq --no-install-recommends xvfb xdotool x11-utils imagemagick man-db procps >/dev/null
  inside bash /opt/try/scripts/try-package.sh "/opt/try/$deb" /tmp/try
' bash "$root" "$(basename "$deb")"
