#!/usr/bin/env bash
# Redraws every screen picture in docs/images/ from scripted headless runs of the
# real programs: timbrix on the virtual clock, its MIDI going to a file, in a
# scratch directory with its own sysex directory of factory tones.
#
#   scripts/screenshots.sh [BUILD_DIR]      (default build/; built there if needed)
#
# The programs are installed side by side into the scratch directory first, so
# GET TONE finds syxdump beside timbrix; the utility's first run only writes its
# settings file, so the console picture is taken during the second GET TONE,
# while the utility waits for a dump that never comes (a key ends it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
images=$top/docs/images
fixture=$top/tests/fixtures/jx8p-factory-bank-1-32.syx

if [ ! -f "$build/CMakeCache.txt" ]; then
  bash "$top/scripts/build.sh" "$build"
else
  cmake --build "$build" -j"$(nproc)" --target timbrix syxdump editor_sample_page_test >/dev/null
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/timbrix-shots.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/inst" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; echo "install into $tmp/inst failed" >&2; exit 1; }
timbrix=$tmp/inst/bin/timbrix
work=$tmp/work
syx=$work/SYX
shots=$tmp/shots
mkdir -p "$syx" "$shots"

# The sysex directory: the first twelve factory tones as single 67-byte whole-tone
# files named after the tone (foreign files, listed in grey); the sessions below
# add 89-byte files through the Save Tone dialog.
python3 - "$fixture" "$syx" <<'PY'
import re, sys
bank = open(sys.argv[1], "rb").read()
for n in range(12):
    tone = bank[78 * n:78 * n + 67]
    name = re.sub(r"[^A-Z0-9]", "", tone[7:17].decode("ascii"))[:8]
    open("%s/%s.syx" % (sys.argv[2], name), "wb").write(tone)
PY

# The listing is sorted by name as byte strings: the slot of the first factory tone.
piano_slot=$(cd "$syx" && ls | sed 's/\.syx$//' | LC_ALL=C sort | grep -n '^PIANO1$' | cut -d: -f1)
piano_slot=$((piano_slot - 1))
rights=$(printf 'Right %.0s' $(seq "$piano_slot"))

# session NAME: runs timbrix on the script read from standard input; every
# "snap X" writes $shots/X.png. The program must end by itself with exit code 0.
session() {
  local name=$1
  sed "s|^snap |snap $shots/|" >"$tmp/$name.txt"
  if ! (cd "$work" && JXP_VIDEO=headless JXP_CLOCK=virtual JXP_SCRIPT="$tmp/$name.txt" \
        JXP_SCRIPT_IDLE_EXIT=3000 JXP_MACHINE="mpu401 base=330 irq=2 midi=file:$tmp/midi.out" \
        "$timbrix" "-P$syx/" </dev/null >"$tmp/$name.log" 2>&1); then
    cat "$tmp/$name.log" >&2
    echo "screenshots: session $name failed" >&2
    exit 1
  fi
}

# Start-up takes about a second of virtual time (the MPU-401 check and the
# "TIMBRIX loading..." pause).
session menu-load-save <<EOF
wait 1500
snap main-menu.png
key l
wait 800
${rights:+key $rights}
key L
wait 800
key Enter
wait 800
key e
wait 800
snap edit-tone-piano1.png
key Enter
wait 800
key s
wait 800
snap save-empty.png
keys MYPIANO
wait 300
snap save-name.png
key Enter
wait 1000
key s
wait 800
keys MYPIANO
key Enter
wait 500
snap save-overwrite.png
key O
wait 1000
key q
EOF

session edit-dialogs <<'EOF'
wait 1500
key n
wait 800
snap edit-tone-new.png
click 609 410
wait 600
pace 50
key PgUp
key PgUp
key PgUp
key Tab
key Up
key Tab
key Tab
key Tab
key Down
key Tab
key Down
key Tab
key Down
key Down
key Tab
key Up
pace 0
wait 300
snap patch-setup.png
key Enter
wait 800
key N
wait 400
keys SYNTH PAD
sync
wait 200
key Enter
wait 800
key N
wait 400
keys SYNTH
sync
wait 300
snap tone-name.png
key Enter
wait 800
key r
wait 800
snap replace-random.png
key n
wait 800
key c
wait 800
snap replace-clear.png
key c
wait 800
key Enter
wait 800
key s
wait 800
keys RANDOM1
key Enter
wait 1000
key q
EOF

session help <<'EOF'
wait 1500
key h
wait 600
snap help-1.png
key Enter
wait 400
snap help-2.png
key Enter
wait 400
snap help-3.png
key Enter
wait 400
snap help-4.png
key Enter
wait 400
snap help-5.png
key Enter
wait 400
snap help-info.png
key Enter
wait 600
key e
wait 800
key F1
wait 600
snap shortcut-card.png
key Esc
wait 600
key Enter
wait 800
key q
EOF

session load <<'EOF'
wait 1500
key l
wait 800
snap load-tone.png
key h
wait 400
snap load-tone-help.png
key x
wait 400
key Esc
wait 800
key q
EOF

# GET TONE twice: the first run of the utility writes its settings file and ends,
# the second waits for a dump; x ends the wait.
rm -f "$tmp/inst/bin/syxdump.ini"
session get-tone <<'EOF'
wait 1500
key g
wait 3000
key g
wait 2000
snap get-tone-console.png
key x
wait 3000
key q
EOF
[ -f "$tmp/inst/bin/syxdump.ini" ] || echo "screenshots: the utility wrote no settings file" >&2

# The connection check on a silent cable: 15 s of listening, then the report.
session check-nothing <<'EOF'
wait 1500
key T
wait 16000
snap check-nothing.png
key x
wait 500
key q
EOF

# The MIDI line and the check with host ports: a private JACK server and a
# python3-rtmidi "synthesizer" (the end-to-end tests' peer), on the real clock.
jack_pictures=(midi-virtual midi-connected midi-lost check-listening check-tone)
if command -v jackd >/dev/null && /usr/bin/python3 -c 'import rtmidi' 2>/dev/null; then
  set +eo pipefail   # the test harness's port checks end their pipes early
  export TIMBRIX_E2E_NAMESPACE=off E2E_LIMIT=60
  source "$top/tests/e2e/jacklib.sh"
  trap '_jack_cleanup; rm -rf "$tmp"' EXIT
  jack_start
  peer_start() {
    mkdir -p "$tmp/peer.cmd"
    /usr/bin/python3 "$top/tests/e2e/lib/jx8p_peer.py" jx8p "$tmp/peer.cmd" "$fixture" "$tmp/peer.received" \
      "$tmp/peer.ready" >"$tmp/peer.log" 2>&1 &
    peer_pid=$!
    jack_client "$peer_pid"
    jack_wait_port '^jx8p:out$' 10
    jack_wait_port '^jx8p-in:in$' 10
  }
  wait_shot() {
    for _ in $(seq 400); do [ -s "$shots/$1" ] && return 0; sleep 0.05; done
    cat "$tmp"/midi-*.log "$tmp/peer.log" >&2
    fail "screenshots: no $1"
  }
  # jack_session NAME MACHINE: as session, but on the real clock and in the background.
  jack_session() {
    sed "s|^snap |snap $shots/|" >"$tmp/$1.txt"
    (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT="$tmp/$1.txt" JXP_SCRIPT_IDLE_EXIT=3000 JXP_MACHINE="$2" \
      bounded "$timbrix" "-P$syx/" </dev/null >"$tmp/$1.log" 2>&1) &
    session_pid=$!
  }
  peer_start
  jack_session midi-virtual 'mpu401 midi=jack:virtual' <<'EOF'
wait 1500
snap midi-virtual.png
wait 5000
snap midi-connected.png
key T
wait 1500
snap check-listening.png
wait 3000
snap check-tone.png
key x
wait 500
key q
EOF
  wait_shot midi-virtual.png
  timeout 5 jack_connect TIMBRIX:out jx8p-in:in && timeout 5 jack_connect jx8p:out TIMBRIX:in
  wait_shot check-listening.png
  printf 'tone 1 5\n' >"$tmp/peer.cmd/cmd-1"
  wait "$session_pid" || fail "screenshots: session midi-virtual failed"
  jack_session midi-lost 'mpu401 midi="jack:jx8p-in:in|jx8p:out"' <<'EOF'
wait 1500
snap midi-named.png
wait 5000
snap midi-lost.png
key q
EOF
  wait_shot midi-named.png
  _jack_stop "$peer_pid"
  wait "$session_pid" || fail "screenshots: session midi-lost failed"
else
  echo "screenshots: no jackd or python3-rtmidi: ${jack_pictures[*]} left as they are" >&2
  jack_pictures=()
fi

for png in main-menu check-nothing "${jack_pictures[@]}" edit-tone-new edit-tone-piano1 patch-setup tone-name save-empty save-name save-overwrite \
           replace-random replace-clear load-tone load-tone-help help-1 help-2 help-3 help-4 help-5 help-info \
           shortcut-card get-tone-console; do
  [ -s "$shots/$png.png" ] || { echo "screenshots: no picture $png.png" >&2; exit 1; }
  cp "$shots/$png.png" "$images/$png.png"
  echo "docs/images/$png.png"
done

SAMPLE_PAGE_OUT=$images/sample-page.png JXP_VIDEO=headless "$build/tests/editor_sample_page_test" >"$tmp/sample.log" 2>&1 ||
  { cat "$tmp/sample.log" >&2; echo "screenshots: sample page test failed" >&2; exit 1; }
echo "docs/images/sample-page.png"
