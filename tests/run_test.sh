#!/usr/bin/env bash
# Runs one test the way ctest runs every test:
#   run_test.sh SCRATCH COMMAND...
#
# SCRATCH (unless empty) is the test's own folder in the build tree, made empty
# before the test: removed after a test that passed or was skipped, kept for a look
# after one that failed.
#
# Run as root, the test runs in mount, process and network namespaces of its own:
# SCRATCH as its /tmp (and TMPDIR), so what it makes there, with mktemp, tempfile
# or gtest's TempDir lands in the build tree under paths as short as before (the
# editor's command line is a DOS one, 127 characters); a private /dev/shm (JACK
# keeps its servers' sockets and its table of 8 servers for the whole machine
# there); the network namespace because X names its sockets in the abstract
# namespace too, with lock files in /tmp; its own /proc, and only the processes
# it started to see and to signal. A process id it kept after the process ended
# can belong to no one outside the test, and whatever it leaves running ends with
# it. TIMBRIX_E2E_NAMESPACE says the namespaces are there (1), or keeps the test
# in the machine's (off). Without them the test's TMPDIR is a folder of its own in
# /tmp, moved to SCRATCH when the test failed.
set -u
scratch=$1
shift
[ -z "$scratch" ] || { rm -rf "$scratch" && mkdir -p "$scratch"; } || exit 1
own_tmp=

# The first process of the namespace stays a shell that waits for the test: the
# test is not pid 1 (which ignores signals it has no handler for), and when the
# shell ends the kernel ends everything left in the namespace.
if [ "$(id -u)" -eq 0 ] && [ -z "${TIMBRIX_E2E_NAMESPACE:-}" ] && command -v unshare >/dev/null &&
   unshare --mount --pid --net --fork --mount-proc --propagation private true 2>/dev/null; then
  [ -z "$scratch" ] || export TMPDIR=/tmp
  TIMBRIX_E2E_NAMESPACE=1 unshare --mount --pid --net --fork --mount-proc --propagation private --kill-child \
    bash -c 'mount -t tmpfs -o size=512m,mode=1777 timbrix-test-shm /dev/shm || exit 1
             if [ -n "$0" ]; then chmod 1777 "$0" && mount --bind "$0" /tmp || exit 1; fi
             ip link set lo up 2>/dev/null
             "$@"; code=$?; exit $code' "$scratch" "$@"
  code=$?
else
  if [ -n "$scratch" ]; then
    own_tmp=$(mktemp -d "${TMPDIR:-/tmp}/timbrix-test.XXXXXX") || exit 1
    export TMPDIR=$own_tmp
  fi
  TIMBRIX_E2E_NAMESPACE=${TIMBRIX_E2E_NAMESPACE:-off} "$@"
  code=$?
fi

if [ -n "$scratch" ]; then
  case $code in
    0 | 77) rm -rf "$scratch" ${own_tmp:+"$own_tmp"} ;;
    *)
      [ -z "$own_tmp" ] || mv "$own_tmp" "$scratch/tmp"
      echo "kept for a look: $scratch" >&2
      ;;
  esac
fi
exit $code
