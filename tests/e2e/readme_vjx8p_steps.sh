# The README's "Without the synthesizer" steps, run as written: the commands are
# the code lines of that section, in order, run in a scratch folder laid out as the
# source tree after bash scripts/run.sh (build/ holds copies of the programs that
# run.sh's --target list names, where the build puts them, and the sample sound;
# tests/fixtures/ the factory bank), on a private JACK server (step 1).
# "bash scripts/run.sh" would install and build: it stands for the program run.sh
# starts. The bank is copied, vjx8p starts with it as its memory, the editor on
# the README's JXP_MACHINE makes an edit that arrives at vjx8p (and takes it back,
# so it quits without a question), and the utility restores vjx8p's memory from
# the bank (its first run only writes its settings file, as the README says).
source "$(dirname "$0")/jacklib.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
# Synchronous: vjx8p must get the whole bank, and on a loaded machine a client late
# for its cycle of an asynchronous server loses that cycle's events.
JACK_SYNC=1 jack_start

work="$E2E_TMP/tree"
mkdir -p "$work/build" "$work/tests/fixtures"
targets=$(sed -n 's/.*--target //p' "$top/scripts/run.sh")
[ -n "$targets" ] || fail "scripts/run.sh names no targets"
for target in $targets; do   # a target lands in the build folder of the CMakeLists.txt that makes it
  made=$(grep -l "add_executable($target " "$top/CMakeLists.txt" "$top"/*/CMakeLists.txt | head -n 1)
  [ -n "$made" ] || fail "no CMakeLists.txt makes $target"
  folder=$(dirname "${made#"$top"/}")
  mkdir -p "$work/build/$folder"
  cp "$TIMBRIX_BUILD_DIR/$folder/$target" "$work/build/$folder/" || fail "$target not built"
done
cp "$TIMBRIX_BUILD_DIR/TIMBRIX.SYX" "$work/build/"
cp "$TIMBRIX_FIXTURES/jx8p-factory-bank-1-32.syx" "$work/tests/fixtures/"

mapfile -t steps < <(/usr/bin/python3 "$top/tests/e2e/lib/readme_commands.py" "$top/README.md" "Without the synthesizer")
started=$(sed -n 's/^exec "\$top\/\(build\/[^"]*\)" "\$@"$/\1/p' "$top/scripts/run.sh")
[ -n "$started" ] || fail "scripts/run.sh no longer ends by starting a program from build/"
echo "README steps:"; printf '  %s\n' "${steps[@]}"

# vjx8p takes commands on standard input when it is not a terminal: "dump FILE"
# writes its state (replaced whole).
mkfifo "$E2E_TMP/vjx8p.commands"
exec 3<>"$E2E_TMP/vjx8p.commands"
dumps=0
vjx8p_state() {
  dumps=$((dumps + 1))
  state="$E2E_TMP/state-$dumps.json"
  echo "dump $state" >&3
  for _ in $(seq 150); do [ -s "$state" ] && return 0; sleep 0.1; done
  fail "vjx8p did not dump its state"
}
# state_check PYTHON-EXPRESSION: true when it holds for vjx8p's state s (the bank
# file's tones in bank, its 32 tones' values in hex).
state_check() {
  vjx8p_state
  /usr/bin/python3 - "$state" "$work/mybank.syx" "$1" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
data = open(sys.argv[2], "rb").read()
bank = [data[78 * i + 7:78 * i + 66].hex() for i in range(32)]
sys.exit(0 if eval(sys.argv[3]) else 1)
PY
}
counters() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["counters"])' "$state"; }
state_wait() {   # state_wait EXPRESSION WHAT
  for _ in $(seq 100); do
    state_check "$1" && { echo "vjx8p: $(counters)"; return 0; }
    sleep 0.1
  done
  fail "vjx8p: $2 ($(counters))"
}

done_kinds=
for step in "${steps[@]}"; do
  command=${step//bash scripts\/run.sh/$started}
  case "$command" in
    cp\ *)
      (cd "$work" && bounded bash -c "$command") || fail "step failed: $step"
      done_kinds+=" copy"
      ;;
    build/vjx8p/vjx8p*)
      (cd "$work" && exec timeout -k 5 "$E2E_LIMIT" bash -c "$command") <"$E2E_TMP/vjx8p.commands" >"$E2E_TMP/vjx8p.log" 2>&1 &
      jack_client $!
      jack_wait_port '^vjx8p:out$'   # its log, shown on failure, says why not
      state_check 's["memory"] == bank and s["counters"]["writes"] == 0' || fail "vjx8p did not take mybank.syx as its memory"
      done_kinds+=" vjx8p"
      ;;
    *"$started"*)
      # One edit on the Edit Tone screen, taken back (then the tone counts as saved
      # and QUIT asks nothing), back to the main menu, QUIT.
      printf 'key e\nsync\nkey Up\nsync\nkey u\nsync\nkey Enter\nsync\nkey q\n' >"$E2E_TMP/editor.script"
      (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT="$E2E_TMP/editor.script" JXP_TRACE=1 \
        bounded env -u JXP_CLOCK bash -c "$command") </dev/null >"$E2E_TMP/timbrix.log" 2>&1
      rc=$?
      [ $rc -eq 0 ] || fail "the editor ended with $rc"
      grep -q "Thank you for using TIMBRIX" "$E2E_TMP/timbrix.log" || fail "the editor did not QUIT"
      state_wait 's["counters"]["parameters"] >= 2 and s["counters"]["malformed"] == 0' \
        "the edit and its undo did not arrive"
      done_kinds+=" editor"
      ;;
    *build/syxdump*)
      (cd "$work" && bounded bash -c "$command") </dev/null >"$E2E_TMP/syxdump.log" 2>&1
      rc=$?
      if grep -q "created, please check the settings!" "$E2E_TMP/syxdump.log"; then   # "run it once more"
        (cd "$work" && bounded bash -c "$command") </dev/null >"$E2E_TMP/syxdump.log" 2>&1
        rc=$?
      fi
      [ $rc -eq 0 ] || fail "the utility ended with $rc"
      grep -q "Sending 2496 bytes from file mybank.syx" "$E2E_TMP/syxdump.log" || fail "the utility did not send the bank"
      state_wait 's["counters"]["writes"] == 32 and s["memory"] == bank and s["edit"] == bank[31]' \
        "the bank did not arrive whole"
      done_kinds+=" restore"
      ;;
    *)
      fail "a README step this test does not know how to run: $step"
      ;;
  esac
  echo "ok: $step"
done
[ "$done_kinds" = " copy vjx8p editor restore" ] || fail "the README's steps are not the ones this test knows:$done_kinds"
echo "quit" >&3
echo "ok: the README's steps without the synthesizer work as written"
