#!/usr/bin/env bash
# Tries the Debian package on this machine as a user would meet it (changes the
# system: run it as root, on a machine of your own, never from a test):
# removes an installed timbrix package first, installs the package with apt,
# starts timbrix as a new user, from the menu entry's command line in a window on
# a private Xvfb, in the home folder as a menu starts it, and shows the files it
# made in the XDG folders; shows `man syxdump`; removes the package and the user
# again and shows that nothing of the package is left.
#
#   scripts/try-package.sh PACKAGE.deb [OUTPUT_DIR]   (default: a new folder in /tmp)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
out=${2:-$(mktemp -d /tmp/timbrix-try.XXXXXX)}
mkdir -p "$out"
user=timbrixtry
[ "$(id -u)" -eq 0 ] || { echo "try-package.sh: run as root" >&2; exit 1; }
step() { printf '\n== %s\n' "$*"; }

step "remove what apt and the shell would otherwise find"
if dpkg-query -W -f='${Status}' timbrix 2>/dev/null | grep -q 'install ok installed'; then
  apt-get remove -y -qq timbrix
fi
for program in timbrix syxdump vjx8p; do
  if command -v "$program"; then echo "try-package.sh: $program is still on PATH" >&2; exit 1; fi
done
! id "$user" >/dev/null 2>&1 || userdel -r "$user" 2>/dev/null
echo "no timbrix package, no timbrix, syxdump or vjx8p on PATH, no user $user"

step "apt install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" 2>&1 | grep -v '^\(Reading\|Building\)'
dpkg-query -W -f='${Package} ${Version} ${Status}\nDepends: ${Depends}\n' timbrix
dpkg -L timbrix | grep -v '/docs/images/' | sort

step "the menu entry"
cat /usr/share/applications/timbrix.desktop
command=$(sed -n 's/^Exec=//p' /usr/share/applications/timbrix.desktop)

step "as user $user, in the home folder: $command, in a window under Xvfb"
useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
source "$top/tests/e2e/lib/xvfb.sh"
trap '_xvfb_stop; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; true' EXIT
xvfb_start "$out"
chmod 0755 "$out"
(cd "$home" && exec runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
   $command) >"$out/timbrix.log" 2>&1 </dev/null &
pid=$!
win=$(xvfb_window TIMBRIX 30) || { cat "$out/timbrix.log"; echo "no TIMBRIX window" >&2; exit 1; }
echo "window $win: $(xdo getwindowgeometry "$win" | tr '\n' ' ')"
# The main menu is drawn once the editor reads keys; the picture is taken then.
for _ in $(seq 100); do
  import -window "$win" "$out/window.png" 2>/dev/null &&
    [ "$(convert "$out/window.png" -format '%k' info:)" -gt 4 ] && break
  sleep 0.1
done
echo "picture of the window: $out/window.png"
xdo key --window "$win" q
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" && echo "timbrix quit with exit code 0"
pid=
tail -n 2 "$out/timbrix.log"
echo "the home folder of $user:"
(cd "$home" && find . -mindepth 1 ! -name '.bash*' ! -name .profile -printf '%M %u %8s %p\n' | sort)

step "man syxdump"
MANPAGER=cat MANWIDTH=80 man syxdump | head -n 40

step "apt remove timbrix"
apt-get remove -y -qq timbrix 2>&1 | grep -v '^\(Reading\|Building\)' || true
dpkg-query -W -f='${Status}\n' timbrix 2>/dev/null || true
left=$(ls -d /usr/bin/timbrix /usr/bin/syxdump /usr/bin/vjx8p /usr/share/timbrix /usr/share/doc/timbrix \
  /usr/share/man/man1/timbrix.1.gz /usr/share/applications/timbrix.desktop /usr/share/icons/hicolor/*/apps/timbrix.png \
  2>/dev/null || true)
[ -z "$left" ] && echo "nothing of the package is left" || { echo "left: $left"; exit 1; }
userdel -r "$user" 2>/dev/null || true
echo "user $user removed"
