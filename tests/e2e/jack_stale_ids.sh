# The harness's clean-up signals only clients of this test that still run: a client
# that ended and was reaped leaves its id free, and a process that gets that id
# next (here on purpose, through ns_last_pid in the test's own process namespace)
# lives on through the clean-up, whether it is a child of the test's shell or
# belongs to nobody here, whether or not it ignores SIGTERM, and when the client
# had ended and been reaped before it was given to the harness.
source "$(dirname "$0")/jacklib.sh"
if [ "${TIMBRIX_E2E_NAMESPACE:-}" != 1 ] || ! [ -w /proc/sys/kernel/ns_last_pid ]; then
  echo "SKIP: needs a process namespace of its own (run as root)"
  exit 77
fi

# next_id_after ID: the next process made gets id ID + 1 (the namespace is this
# test's, so nothing else takes it first).
next_id_after() { echo "$1" >/proc/sys/kernel/ns_last_pid; }

survivors=()
for case in "child sleep" "child ignoring TERM" "stranger sleep" "stranger ignoring TERM" \
  "child sleep, the client given once it had ended"; do
  bounded sleep 0.01 &
  client=$!
  # bash reaps a job that ended at once: a client can be gone when it is given.
  [[ $case == *ended ]] && { wait "$client" || fail "$case: the client failed"; }
  jack_client "$client"
  [[ $case == *ended ]] || wait "$client" || fail "$case: the client failed"
  case $case in
    child*)   # one fork: this shell's job
      next_id_after $((client - 1))
      if [[ $case == *TERM ]]; then (trap '' TERM; exec sleep 60) & else sleep 60 & fi
      reused=$!
      ;;
    stranger*)   # two forks: the sleep's parent ends at once, it is nobody's job here
      next_id_after $((client - 2))
      if [[ $case == *TERM ]]; then ( (trap '' TERM; exec sleep 60) & ) else ( sleep 60 & ) fi
      reused=$client
      ;;
  esac
  # A forked shell becomes the sleep when it gets to its exec: looked for, 5 s at most.
  for _ in $(seq 100); do [ "$(ps -o comm= -p "$client")" = sleep ] && break; sleep 0.05; done
  [ "$reused" = "$client" ] && [ "$(ps -o comm= -p "$client")" = sleep ] ||
    fail "$case: id $client was not given again (got $reused)"
  survivors+=("$client")
done

_jack_cleanup
for id in "${survivors[@]}"; do
  [ "$(ps -o comm= -p "$id")" = sleep ] || fail "the clean-up ended process $id, which took a stale client's id"
done
_jack_pids=()   # the sleeps end with the test's namespace
echo "ok: ${#survivors[@]} processes given stale client ids outlived the clean-up"
