# The bank restore as a real MIDI line would carry it, through a private JACK server
# (dummy driver), run by hand:  bash tests/bench/bank_restore_wire.sh BUILD_DIR [RUNS]
# RUNS restores (default 3) of the factory bank from the editor's bank page into
# vjx8p, each captured beside vjx8p by jack_midi_dump (each message's frame, the
# moment a synthesizer on the port plays it). For each: the silence a
# 31 250-baud line keeps after every message (the time to the next one at the JACK
# port less the message's own 0.32 ms a byte), min/median/max after the tones and
# after the tone-number messages, and the restore's time beside its floor (2496
# bytes at 3125 a second and 63 pauses of 50 ms: 3.949 s); then the same over all
# runs. vjx8p's memory is checked to be the bank after each.
# Targets: every silence at least 50 ms; the restore within 3 % of its floor.
# JACK_PERIOD (frames at 48 kHz, default 64: 1.3 ms, a low-latency set-up; 1024 is
# JACK's common period) sets the server's period; a message after a pause leaves at
# the frame of its hand-over one period later, any other at the start of the
# period that takes it.
set -u
build=$(cd "${1:?usage: bank_restore_wire.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
export TIMBRIX_BUILD_DIR=$build TIMBRIX_FIXTURES=${TIMBRIX_FIXTURES:-$here/../fixtures}
source "$here/../e2e/jacklib.sh"
source "$here/../e2e/lib/vjx8p_editor.sh"
source "$here/../e2e/lib/restore_wire.sh"
JACK_SYNC=1 JACK_PERIOD=${JACK_PERIOD:-64} jack_start   # every message counted, none dropped
echo "JACK period: $JACK_PERIOD frames at 48 kHz ($(awk -v p="$JACK_PERIOD" 'BEGIN { printf "%.2f", p / 48 }') ms)"
cd "$E2E_TMP"
vjx8p_start
jack_wait_port '^vjx8p:in$'

for run in $(seq "$runs"); do
  restore_wire_run "run$run"
  echo "--- run $run"
  restore_wire_figures "run$run" | tee "figures.$run"
  echo "save $E2E_TMP/memory.$run.syx" >&3
  for _ in $(seq 100); do [ -s "memory.$run.syx" ] && break; sleep 0.1; done
  cmp -s "memory.$run.syx" "$RESTORE_WIRE_BANK" && echo "vjx8p's memory: the bank" || echo "vjx8p's memory: NOT the bank"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# part WHAT FIGURE: that figure (min, median or max) of each run's line WHAT.
part() { grep -h "^$1" figures.* | sed -E "s/.* $2 ([-0-9.]+).*/\1/" | sort -n; }
echo "--- over $runs runs"
for what in "after a tone:" "after a tone number:"; do
  printf '%-24s least %s, median of the medians %s, most %s ms\n' "$what" \
    "$(part "$what" min | head -1)" "$(part "$what" median | median)" "$(part "$what" max | tail -1)"
done
grep -h "^restore:" figures.* | sed -E 's/.*: ([-+0-9.]+) %$/\1/' | sort -n >totals
echo "restore beyond its floor: min $(head -1 totals) %, median $(median <totals) %, max $(tail -1 totals) % (target <= 3 %)"
