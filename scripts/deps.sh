#!/usr/bin/env bash
# Installs the Debian packages that are missing: "run" (default) what building and
# running the programs needs, "test" that and what the tests, the benchmarks and
# the fuzz targets need.
set -euo pipefail
run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libjack-jackd2-dev libasound2-dev libpng-dev
  hershey-fonts-data console-setup-linux file
)
test_packages=(
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  jackd2 xvfb xdotool x11-apps imagemagick procps python3 python3-mido python3-rtmidi python3-numpy
  desktop-file-utils man-db
)
case "${1:-run}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: deps.sh [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
