#!/usr/bin/env bash
# Runs one test the way ctest runs every test:
#   run_test.sh COMMAND...
#
# Run as root, the test runs in mount and process namespaces of its own: a private
# /dev/shm (JACK keeps its servers' sockets and its table of 8 servers for the whole
# machine there), its own /proc, and only the processes it started to see and to
# signal. A process id it kept after the process ended can belong to no one outside
# the test, and whatever it leaves running ends with it. TIMBRIX_E2E_NAMESPACE
# says the namespaces are there (1), or keeps the test in the machine's (off).
set -u
# The first process of the namespace stays a shell that waits for the test: the
# test is not pid 1 (which ignores signals it has no handler for), and when the
# shell ends the kernel ends everything left in the namespace.
if [ "$(id -u)" -eq 0 ] && [ -z "${TIMBRIX_E2E_NAMESPACE:-}" ] && command -v unshare >/dev/null &&
   unshare --mount --pid --fork --mount-proc --propagation private true 2>/dev/null; then
  TIMBRIX_E2E_NAMESPACE=1 unshare --mount --pid --fork --mount-proc --propagation private --kill-child \
    bash -c 'mount -t tmpfs -o size=512m,mode=1777 timbrix-test-shm /dev/shm || exit 1
             "$@"; code=$?; exit $code' bash "$@"
else
  TIMBRIX_E2E_NAMESPACE=${TIMBRIX_E2E_NAMESPACE:-off} "$@"
fi
