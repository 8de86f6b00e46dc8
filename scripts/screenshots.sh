#!/usr/bin/env bash
# Redraws every screen picture in docs/images/ from scripted headless runs of the
# real programs: timbrix on the virtual clock, its MIDI going to a file, in a
# scratch directory with its own sysex directory of factory tones.
#
#   scripts/screenshots.sh [BUILD_DIR]      (default build/; built there if needed)
#
# The programs are installed side by side into the scratch directory first, so
# GET TONE finds syxdump beside timbrix; the utility's first run writes its
# settings file and waits, the console picture is taken during the second GET
# TONE, while the utility waits for a dump that never comes (a key ends it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
images=$top/docs/images
fixture=$top/tests/fixtures/jx8p-factory-bank-1-32.syx

if [ ! -f "$build/CMakeCache.txt" ]; then
  bash "$top/scripts/build.sh" "$build"
else
  cmake --build "$build" -j"$(nproc)" --target timbrix syxdump editor_sample_page_test jack_feed >/dev/null
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/timbrix-shots.XXXXXX")
# The utility's first-run message names the folder it is installed in, so the
# programs go to a fixed folder for the pictures to come out the same every time.
inst=/tmp/timbrix
trap 'rm -rf "$tmp" "$inst"' EXIT
rm -rf "$inst"
cmake --install "$build" --prefix "$inst" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; echo "install into $inst failed" >&2; exit 1; }
timbrix=$inst/bin/timbrix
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
# SESSION_SYX, SESSION_CLOCK and SESSION_MIDI_IN change the sysex directory, the clock
# and add a file the emulated MPU-401 receives from.
session() {
  local name=$1
  sed "s|^snap |snap $shots/|" >"$tmp/$name.txt"
  local midi="file:$tmp/midi.out${SESSION_MIDI_IN:+,$SESSION_MIDI_IN}"
  if ! (cd "$work" && JXP_VIDEO=headless JXP_CLOCK=${SESSION_CLOCK-virtual} JXP_SCRIPT="$tmp/$name.txt" \
        JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 JXP_MACHINE="mpu401 base=330 irq=2 midi=$midi" \
        "$timbrix" "-P${SESSION_SYX:-$syx}/" </dev/null >"$tmp/$name.log" 2>&1); then
    cat "$tmp/$name.log" >&2
    echo "screenshots: session $name failed" >&2
    exit 1
  fi
}

# Start-up takes about a second of virtual time (the MPU-401 check and the
# "TIMBRIX loading..." pause). This first session saves nothing, so the listing is
# still the factory tones alone: PIANO 1 is loaded, its filter's cutoff turned
# down, and X shows the tone as loaded.
session compare <<EOF
wait 1500
key l
wait 800
${rights:+key $rights}
key L
wait 800
key Enter
wait 800
key e
wait 800
pace 50
key f
key Right
key PgDn
key PgDn
pace 0
wait 300
key x
wait 400
snap edit-tone-compare.png
key Enter
wait 800
key q
wait 400
key q
EOF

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

# The value readout: the tone at PIANO 1's place in the listing (ORGAN 2, now that
# MYPIANO is saved), its cutoff chosen by F and Right, then dragged down by its
# knob (pictured while the button is held); the PATCH dialog's portamento time
# dragged up the same way.
session values <<EOF
wait 1500
key l
wait 800
${rights:+key $rights}
key L
wait 800
key Enter
wait 800
key e
wait 800
pace 50
key f
key Right
pace 0
wait 300
snap edit-tone-value.png
move 420 93
press left
wait 20
motion 0 30
wait 20
snap edit-tone-value-drag.png
release
wait 300
key p
wait 600
snap patch-setup-value.png
move 190 295
press left
wait 20
motion 0 -60
wait 20
snap patch-setup-value-drag.png
release
wait 300
key Enter
wait 800
key Enter
wait 800
key q
wait 400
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

# The information page of an editor started as the desktop menu starts it (--xdg),
# its user folders in a home folder of a fixed name.
printf '%s\n' "wait 1500" "key i" "wait 600" "snap $shots/help-info-xdg.png" "key Enter" "wait 600" "key q" \
  >"$tmp/user-folders.txt"
(cd "$inst" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$inst/home" JXP_VIDEO=headless JXP_CLOCK=virtual \
  JXP_SCRIPT="$tmp/user-folders.txt" JXP_SCRIPT_IDLE_EXIT=3000 JXP_MACHINE="mpu401 midi=file:$tmp/midi.out" \
  "$timbrix" --xdg </dev/null >"$tmp/user-folders.log" 2>&1) ||
  { cat "$tmp/user-folders.log" >&2; echo "screenshots: session user-folders failed" >&2; exit 1; }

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

# GET TONE twice: the first run of the utility writes its settings file and waits,
# the second only waits for a dump; x ends each wait.
rm -f "$inst/bin/syxdump.ini"
session get-tone <<'EOF'
wait 1500
key g
wait 3000
snap get-tone-first-run.png
key x
wait 1000
key g
wait 2000
snap get-tone-console.png
key x
wait 3000
key q
EOF
[ -f "$inst/bin/syxdump.ini" ] || echo "screenshots: the utility wrote no settings file" >&2

# A file too short to hold a tone, first in the listing, refused by the browser.
head -c 50 "$fixture" >"$syx/AAA.syx"
session load-refused <<'EOF'
wait 1000
key l
sync
wait 800
key L
wait 400
snap load-tone-refused.png
key Esc
wait 600
key q
EOF
rm "$syx/AAA.syx"

# Banks, in a sysex directory of their own: the factory bank, a bank cut short and
# four single tones.
banks=$work/BANKS
mkdir -p "$banks"
python3 - "$fixture" "$banks" <<'PY'
import sys
bank = open(sys.argv[1], "rb").read()
open(sys.argv[2] + "/FACTORY.syx", "wb").write(bank)
open(sys.argv[2] + "/OLDBANK.syx", "wb").write(bank[:78 * 20 + 40])
for n, name in ((0, "PIANO1"), (8, "ORGAN1"), (14, "EBASS"), (21, "CLAV")):
    open("%s/%s.syx" % (sys.argv[2], name), "wb").write(bank[78 * n:78 * n + 67])
PY
SESSION_SYX=$banks session banks <<'EOF'
wait 1500
key l
wait 800
key Right Right
wait 600
snap bank-files.png
key T
wait 400
snap bank-tone-names.png
key T
wait 400
key B
wait 800
key Down Down Down Down Right
wait 1200
snap bank-page.png
key W
wait 800
snap bank-write.png
key n
wait 600
key S
wait 800
snap bank-restore.png
key Y
wait 1100
snap bank-restoring.png
key Esc
wait 800
key Esc
wait 600
key Right
wait 400
key B
wait 800
snap bank-damaged.png
key Esc
wait 600
key Esc
wait 800
key q
EOF

# A bank whose C2 holds a tone without a name (as a RANDOM tone written there
# leaves it) and a bank that names A1 twice, in a sysex directory of their own.
named=$work/NAMED
mkdir -p "$named"
python3 - "$fixture" "$named" <<'PY'
import sys
bank = bytearray(open(sys.argv[1], "rb").read())
entry = lambda slot: bytes(bank[78 * slot:78 * slot + 78])
open(sys.argv[2] + "/TWICE.syx", "wb").write(entry(0) + entry(1) + entry(2) + entry(0))
bank[78 * 17 + 7:78 * 17 + 17] = b" " * 10
open(sys.argv[2] + "/NAMELESS.syx", "wb").write(bank)
PY
SESSION_SYX=$named session named <<'EOF'
wait 1500
key l
wait 800
key B
wait 800
snap bank-nameless.png
key Esc
wait 600
key Right
wait 400
key B
wait 800
snap bank-named-twice.png
key Esc
wait 600
key Esc
wait 800
key q
EOF

# Copying between banks, in a tone folder of two copies of the factory bank: P on
# PIANO 1 with B3 framed, the list of banks (B), and the question over MYBANK with
# D8 framed, which is answered no.
edits=$work/EDITS
mkdir -p "$edits"
cp "$fixture" "$edits/FACTORY.syx"
cp "$fixture" "$edits/MYBANK.syx"
SESSION_SYX=$edits session bank-edit <<'EOF'
wait 1500
key l
wait 800
key B
wait 800
key P
wait 400
key Down Down Right Right
wait 1000
snap bank-copy.png
key B
wait 600
key Right
wait 600
snap bank-choose.png
key Enter
wait 600
key Down Down Down Down Down Right
wait 1500
key Enter
wait 600
snap bank-copy-question.png
key n
wait 600
key Esc
wait 600
key Esc
wait 800
key q
EOF

# The library on the banks' folder: every tone by name, with the places that hold
# the same tone; a search; PIANO 1 loaded from it and the tones ordered by their
# likeness to it.
SESSION_SYX=$banks session library <<'EOF'
wait 1500
key l
wait 800
key A
wait 800
snap library.png
keys PIANO
wait 400
snap library-search.png
key Enter
wait 600
key Esc
wait 400
key Tab
wait 800
snap library-likeness.png
key Esc
wait 600
key Esc
wait 800
key q
EOF

# The library on a folder of 5 000 generated files, 500 of them banks: a PAD tone
# loaded, the tones ordered by likeness to it, then the PAD tones among them.
big=$tmp/big
mkdir -p "$big"
python3 - "$big" <<'PY'
import random, sys
rng = random.Random(5000)
syllables = ["PAD", "STR", "ING", "BRA", "SS", "OR", "GAN", "BA", "SE", "LEA", "D", "BEL", "VOX", "FLU", "TE"]
def tone():
    name = "".join(rng.choice(syllables) for _ in range(3))[:10].ljust(10)
    return name.encode() + bytes(rng.randrange(128) for _ in range(49))
def whole(v):
    return bytes([0xF0, 0x41, 0x35, 0, 0x21, 0x20, 0x01]) + v + bytes([0xF7])
kept = []
for b in range(500):
    tones = [tone() for _ in range(32)]
    kept += tones
    open("%s/BANK%03d.syx" % (sys.argv[1], b), "wb").write(b"".join(
        whole(v) + bytes([0xF0, 0x41, 0x34, 0, 0x21, 0x20, 0x01, 0, s, 0x02, 0xF7]) for s, v in enumerate(tones)))
for i in range(4500):
    v = rng.choice(kept) if i % 10 == 0 else tone()
    open("%s/T%04d.syx" % (sys.argv[1], i), "wb").write(whole(v))
PY
SESSION_SYX=$big session library-big <<'EOF'
wait 1500
key l
wait 1500
key A
wait 1500
keys PAD
wait 400
key Enter
wait 600
key Esc
wait 400
key Tab
wait 800
keys PAD
wait 400
snap library-5000.png
key Esc
wait 400
key Esc
wait 600
key Esc
wait 800
key q
EOF
rm -rf "$big"

# A capture in progress, on the real clock: twelve tones, one of them twice, reach
# the editor once it has started the capture into a new bank made with K.
capture_in=$tmp/capture.in
: >"$capture_in"
python3 - "$fixture" "$tmp/capture.bytes" <<'PY'
import sys
bank = open(sys.argv[1], "rb").read()
out = b""
for slot in (4, 0, 17, 9, 30, 2, 11, 22, 6, 27, 13, 17, 25):
    out += bytes([0xC0, slot]) + bank[78 * slot:78 * slot + 67]
open(sys.argv[2], "wb").write(out)
PY
(for _ in $(seq 300); do
   grep -q "trace: bank capture start" "$tmp/capture.log" 2>/dev/null && { cat "$tmp/capture.bytes" >>"$capture_in"; break; }
   sleep 0.05
 done) &
feeder=$!
SESSION_SYX=$banks SESSION_CLOCK= SESSION_MIDI_IN=$capture_in session capture <<'EOF'
wait 1500
key l
wait 800
key K
wait 800
keys MYBANK
wait 300
key Enter
wait 1500
key C
wait 2500
snap bank-capture.png
key Esc
wait 800
key Esc
wait 800
key Esc
wait 800
key q
EOF
wait $feeder

# Verifying a restore: V twice on the factory bank's page, the synthesizer's 32 tone
# buttons pressed each time (their program changes and tones reach the editor once
# it has started the verify): first every tone as the bank holds it, then with B3
# and D6 changed.
verify_in=$tmp/verify.in
: >"$verify_in"
python3 - "$fixture" "$tmp/verify-1.bytes" "$tmp/verify-2.bytes" <<'PY'
import sys
bank = open(sys.argv[1], "rb").read()
for path, changed in ((sys.argv[2], ()), (sys.argv[3], (10, 29))):
    out = b""
    for slot in range(32):
        tone = bytearray(bank[78 * slot:78 * slot + 67])
        if slot in changed:
            tone[7 + 34] = (tone[7 + 34] + 1) & 0x7F   # VCF CUTOFF FREQ one step up
        out += bytes([0xC0, slot]) + tone
    open(path, "wb").write(out)
PY
(for n in 1 2; do
   for _ in $(seq 600); do
     [ "$(grep -c "trace: bank verify start" "$tmp/verify.log" 2>/dev/null)" -ge $n ] &&
       { cat "$tmp/verify-$n.bytes" >>"$verify_in"; break; }
     sleep 0.05
   done
 done) &
feeder=$!
SESSION_SYX=$banks SESSION_MIDI_IN=$verify_in session verify <<'EOF'
wait 1500
key l
wait 800
key Right Right
wait 400
key B
wait 800
key V
await trace bank verify result
wait 220
snap bank-verified.png
key V
await trace bank verify result
wait 220
snap bank-verify-differs.png
key Esc
wait 800
key Esc
wait 800
key q
EOF
wait $feeder

# A capture whose save fails on a full disk, on the real clock: the sysex directory
# is a file system of one page, which the new bank made with K fills, so its save
# finds no room. Mounted in a mount namespace of its own: needs root.
capture_pictures=(bank-capture-failed bank-capture-drop)
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && unshare -m --propagation private true 2>/dev/null; then
  full=$tmp/FULL
  full_in=$tmp/full.in
  mkdir -p "$full"
  : >"$full_in"
  (for _ in $(seq 300); do
     grep -q "trace: bank capture start" "$tmp/capture-full.log" 2>/dev/null && { cat "$tmp/capture.bytes" >>"$full_in"; break; }
     sleep 0.05
   done) &
  feeder=$!
  sed "s|^snap |snap $shots/|" >"$tmp/capture-full.txt" <<'EOF'
wait 1500
key l
wait 800
key K
wait 800
keys MYBANK
wait 300
key Enter
wait 1500
key C
wait 2500
key Esc
wait 800
snap bank-capture-failed.png
key Esc
wait 800
snap bank-capture-drop.png
key Y
wait 800
key Esc
wait 800
key q
EOF
  if ! (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT="$tmp/capture-full.txt" JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 \
        JXP_MACHINE="mpu401 base=330 irq=2 midi=file:$tmp/midi.out,$full_in" \
        unshare -m --propagation private sh -c 'mount -t tmpfs -o size=4k timbrix-shots "$1" && shift && exec "$@"' \
        sh "$full" "$timbrix" "-P$full/" </dev/null >"$tmp/capture-full.log" 2>&1); then
    cat "$tmp/capture-full.log" >&2
    echo "screenshots: session capture-full failed" >&2
    exit 1
  fi
  wait $feeder
else
  echo "screenshots: not root: ${capture_pictures[*]} left as they are" >&2
  capture_pictures=()
fi


# Knobs: K on VCF CUTOFF, and its knob held (a press on it without motion), so that
# the screen reads no input while a controller's CC 74 comes (appended to the
# cable's input once the line asks for a knob); it is learnt when the knob is let
# go, at a moment of the screen's own, so the blink is the same in every picture.
# Then a knobs file with a damaged line: the knobs page, and K in the PATCH dialog.
knob_in=$tmp/knob.in
: >"$knob_in"
rm -f "$work/KNOBS.TXT" "$tmp/knob-fed"
(for _ in $(seq 300); do
   grep -q "trace: knob line Turn a knob for VCF CUTOFF" "$tmp/knob-learn.log" 2>/dev/null &&
     { sleep 0.3; printf '\xb0\x4a\x40' >>"$knob_in"; touch "$tmp/knob-fed"; break; }
   sleep 0.05
 done) &
feeder=$!
SESSION_MIDI_IN=$knob_in session knob-learn <<EOF
wait 1500
key e
wait 800
key f
key Right
key k
wait 100
move 420 120
press left
wait 400
snap knob-learn.png
await 20000 file $tmp/knob-fed
wait 100
release
await 20000 trace knob learnt
wait 400
snap knob-learnt.png
key Enter
wait 800
key q
wait 300
key q
EOF
wait $feeder
cat >"$work/KNOBS.TXT" <<'EOF'
# TIMBRIX knobs: CC controller[/fine part] ch channel -> control
CC 20 ch 1 -> DCO-1 WAVE FORM
CC 21 ch 1 -> DCO-1 TUNE
CC 16/48 ch 1 -> DCO-2 FINE TUNE
CC 74 ch 1 -> VCF CUTOFF
CC 71 ch 1 -> VCF RES
CC 73 ch 1 -> ENVELOPE-2 ATTACK
CC 72 ch 1 -> ENVELOPE-2 RELEASE
CC 5 ch 1 -> PORTAMENTO TIME
CC 75 ch 1 -> VCF CUTOF
EOF
session knob-page <<'EOF'
wait 1500
key e
wait 800
key h
wait 500
key k
wait 500
snap knob-page.png
key Esc
wait 300
key Esc
wait 500
key p
wait 800
key Tab
key Tab
key k
wait 400
snap knob-patch.png
key Enter
wait 500
key Enter
wait 800
key q
wait 300
key q
EOF
rm -f "$work/KNOBS.TXT"
for png in knob-learn knob-learnt knob-page knob-patch; do
  [ -s "$shots/$png.png" ] || { echo "screenshots: no picture $png.png" >&2; exit 1; }
  cp "$shots/$png.png" "$images/$png.png"
  echo "docs/images/$png.png"
done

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
jack_pictures=(midi-virtual midi-connected midi-lost midi-loop midi-bytes-lost check-listening check-tone
               midi-waiting-port midi-no-server midi-not-answering mismatch-menu mismatch-edit-tone
               bank-restore-lost)
if command -v jackd >/dev/null && /usr/bin/python3 -c 'import rtmidi' 2>/dev/null; then
  set +eo pipefail   # the test harness's port checks end their pipes early
  export TIMBRIX_E2E_NAMESPACE=off E2E_LIMIT=60
  source "$top/tests/e2e/jacklib.sh"
  trap '_jack_cleanup; rm -rf "$tmp" "$inst"' EXIT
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
    (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT="$tmp/$1.txt" JXP_SCRIPT_IDLE_EXIT=3000 JXP_TRACE=1 JXP_MACHINE="$2" \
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
  # The channel mismatch line: a program change, then a tone, from channel 5 while the
  # editor uses 1. On Edit Tone a click on the background leaves no control blinking,
  # so the picture does not depend on the moment it is taken.
  jack_session mismatch 'mpu401 midi="jack:jx8p-in:in|jx8p:out"' <<'EOF'
wait 1500
snap mismatch-ready.png
wait 8000
snap mismatch-menu.png
wait 4000
click 5 470
wait 500
snap mismatch-edit-tone.png
key Enter
wait 800
key q
wait 800
key q
EOF
  wait_shot mismatch-ready.png
  # A busy server may drop a cycle's events: the program change goes again until the
  # menu shows the line.
  for n in $(seq 10 40); do
    grep -q '^trace: mismatch line JX' "$tmp/mismatch.log" && break
    printf 'program 1 5\n' >"$tmp/peer.cmd/cmd-2-$n"
    sleep 0.2
  done
  wait_shot mismatch-menu.png
  for n in $(seq 10 14); do
    printf 'tone 1 5\n' >"$tmp/peer.cmd/cmd-3-$n"
    for _ in $(seq 20); do grep -q '^trace: arrived tone' "$tmp/mismatch.log" && break 2; sleep 0.05; done
  done
  wait "$session_pid" || fail "screenshots: session mismatch failed"
  grep -q '^trace: mismatch line .*press U' "$tmp/mismatch.log" && grep -q '^trace: mismatch line .*press J' "$tmp/mismatch.log" &&
    [ "$(grep -c '^trace: arrived tone channel 5' "$tmp/mismatch.log")" = 1 ] ||
    fail "screenshots: session mismatch did not show both lines and take its tone once"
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
  # What the cable waits for: a named port that is not there yet, a server that is
  # not running, a server that does not answer (stopped; the menu comes after the
  # start's wait for it).
  jack_session midi-waiting-port 'mpu401 midi="jack:vjx8p:in|vjx8p:out"' <<'EOF'
wait 3000
snap midi-waiting-port.png
key q
EOF
  wait "$session_pid" || fail "screenshots: session midi-waiting-port failed"
  JACK_DEFAULT_SERVER=timbrix-shots-no-server jack_session midi-no-server 'mpu401 midi=jack:virtual' <<'EOF'
wait 3000
snap midi-no-server.png
key q
EOF
  wait "$session_pid" || fail "screenshots: session midi-no-server failed"
  kill -STOP "$_jack_server"
  jack_session midi-not-answering 'mpu401 midi=jack:virtual' <<'EOF'
wait 3000
snap midi-not-answering.png
key q
EOF
  wait "$session_pid"
  answered=$?
  kill -CONT "$_jack_server"
  [ "$answered" = 0 ] || fail "screenshots: session midi-not-answering failed"
  # The editor hearing itself: its out port connected to its own in, one edit and
  # its undo on the Edit Tone screen.
  jack_session midi-loop 'mpu401 midi=jack:virtual' <<'EOF'
wait 1500
snap midi-loop-ready.png
wait 1000
key e
wait 800
key Up
wait 300
key u
wait 600
key Enter
wait 1500
snap midi-loop.png
key q
EOF
  wait_shot midi-loop-ready.png
  timeout 5 jack_connect TIMBRIX:out TIMBRIX:in
  wait "$session_pid" || fail "screenshots: session midi-loop failed"
  # Bytes lost: 5 MiB of foreign system exclusive while the information page is up
  # and nothing reads; the host's 4 MiB ring keeps 4194303 of them.
  python3 -c 'import sys; open(sys.argv[1], "wb").write((b"\xF0\x7D" + bytes(1021) + b"\xF7") * 5120)' "$tmp/flood.syx"
  jack_session midi-bytes-lost 'mpu401 midi=jack:virtual' <<'EOF'
wait 1500
key i
wait 600
snap midi-flood-ready.png
wait 8000
key Enter
wait 1500
snap midi-bytes-lost.png
key q
EOF
  wait_shot midi-flood-ready.png
  rm -f "$tmp/go"
  "$build/tests/jack_feed" feed "$tmp/flood.syx" 2000000 "$tmp/go" >"$tmp/feed.log" 2>&1 &
  feed_pid=$!
  jack_client "$feed_pid"
  jack_wait_port '^feed:out$' 10
  timeout 5 jack_connect feed:out TIMBRIX:in
  touch "$tmp/go"
  wait "$feed_pid" || fail "screenshots: the flood was not sent"
  wait "$session_pid" || fail "screenshots: session midi-bytes-lost failed"
  # A restore whose messages reach no one: our own ports, which nobody connected.
  sed "s|^snap |snap $shots/|" >"$tmp/restore-lost.txt" <<'EOF'
wait 1500
key l
wait 800
key Right Right B
wait 800
key S
wait 800
key Y
wait 2500
snap bank-restore-lost.png
key Esc
wait 800
key Esc
wait 600
key q
EOF
  (cd "$work" && JXP_VIDEO=headless JXP_SCRIPT="$tmp/restore-lost.txt" JXP_SCRIPT_IDLE_EXIT=3000 \
    JXP_MACHINE='mpu401 midi=jack:virtual' bounded "$timbrix" "-P$banks/" </dev/null >"$tmp/restore-lost.log" 2>&1) ||
    { cat "$tmp/restore-lost.log" >&2; fail "screenshots: session restore-lost failed"; }
else
  echo "screenshots: no jackd or python3-rtmidi: ${jack_pictures[*]} left as they are" >&2
  jack_pictures=()
fi


for png in main-menu check-nothing "${jack_pictures[@]}" edit-tone-new edit-tone-piano1 edit-tone-compare \
           edit-tone-value edit-tone-value-drag patch-setup-value patch-setup-value-drag \
           patch-setup tone-name save-empty save-name save-overwrite replace-random replace-clear load-tone \
           load-tone-help load-tone-refused help-1 help-2 help-3 help-4 help-5 help-info help-info-xdg shortcut-card \
           get-tone-console get-tone-first-run bank-files bank-tone-names bank-page bank-write bank-restore \
           bank-restoring bank-damaged bank-nameless bank-named-twice bank-copy bank-choose bank-copy-question \
           library library-search library-likeness \
           library-5000 bank-capture bank-verified bank-verify-differs "${capture_pictures[@]}"; do
  [ -s "$shots/$png.png" ] || { echo "screenshots: no picture $png.png" >&2; exit 1; }
  cp "$shots/$png.png" "$images/$png.png"
  echo "docs/images/$png.png"
done

SAMPLE_PAGE_OUT=$images/sample-page.png JXP_VIDEO=headless "$build/tests/editor_sample_page_test" >"$tmp/sample.log" 2>&1 ||
  { cat "$tmp/sample.log" >&2; echo "screenshots: sample page test failed" >&2; exit 1; }
echo "docs/images/sample-page.png"
