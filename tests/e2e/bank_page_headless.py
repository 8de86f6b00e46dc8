# Banks in the Load Tone browser, the real timbrix headless on the virtual clock,
# its MIDI going to a file: every tone of the factory bank loaded from the bank
# page sends what loading it as a single-tone file sends; W writes one slot and
# nothing else; S sends the bank as it stands, paced, and Esc stops it between
# tones; a damaged bank opens with what is sound in it; K makes a new bank.
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import STARTUP_NOTES_OFF, check, finish, read_png, run_timbrix, with_snapshots_in  # noqa: E402

FACTORY = open(os.path.join(os.environ["TIMBRIX_FIXTURES"], "jx8p-factory-bank-1-32.syx"), "rb").read()
scratch = []


def tone(slot):
    return FACTORY[78 * slot:78 * slot + 67]


def run(name, files, script, on_bank_page=True):
    """timbrix with LOAD TONE opened on a sysex directory of the given files; the
    script ends on the bank page (or the file page), which Esc leaves, then Q in the
    main menu. Returns (result, dir)."""
    work = tempfile.mkdtemp(prefix="bank-e2e.")
    scratch.append(work)
    syx = os.path.join(work, "syx")
    os.mkdir(syx)
    for fname, content in files.items():
        open(os.path.join(syx, fname), "wb").write(content)
    text, snaps = with_snapshots_in(work, "wait 1500\nkey L\nwait 800\n" + script + "\nwait 500\nkey Esc\nwait 500\n" +
                                   ("key Esc\nwait 500\n" if on_bank_page else "") + "key Q\n")
    r = run_timbrix(work, text, ["-P" + syx + "/"], trace=True, machine="mpu401 base=330 irq=2")
    r.snaps = snaps
    check(name + ": ends with 0 after the start-up notes off", r.code == 0 and r.midi.startswith(STARTUP_NOTES_OFF),
          "exit %d: %s" % (r.code, r.stderr[-500:]))
    r.midi = r.midi[len(STARTUP_NOTES_OFF):]
    r.traces = [l[len("trace: "):] for l in r.stderr.splitlines() if l.startswith("trace: ")]
    return r, syx


# The bank and the 32 tones as single 67-byte files: FACTORY sorts before f01..f32.
singles = {"f%02d.syx" % (s + 1): tone(s) for s in range(32)}
# (The browser and the page take one key a blink step, 150 ms.)
script = "key Right\nwait 300\n" + "key L Right\nwait 500\n" * 32
script += "key Up Up Up Up Up Left Left Left\nwait 1500\nkey B\nwait 800\n" + "key L Right\nwait 500\n" * 32
r, _ = run("loads", dict(singles, **{"FACTORY.syx": FACTORY}), script)
half = len(r.midi) // 2
check("loads: 32 tones each way", r.midi.count(bytes([0xF0, 0x41, 0x35])) == 64)
check("loads: the bank page sends exactly what the single-tone files send", r.midi[:half] == r.midi[half:])
check("loads: the first is PIANO 1", r.midi[7:17] == b" PIANO 1  ")
check("loads: bank tones loaded by slot", [t for t in r.traces if t.startswith("bank tone load")] ==
      ["bank tone load %d" % s for s in range(32)])

# W into slot index 17 (the eighteenth), with a tone whose every value differs.
different = bytes((v + 1) & 0x7F for v in FACTORY[17 * 78 + 7:17 * 78 + 66])
written_tone = bytes([0xF0, 0x41, 0x35, 0, 0x21, 0x20, 0x01]) + different + bytes([0xF7])
script = "key Right L\nwait 500\nkey Left B\nwait 800\nkey " + "Down " * 4 + "Right\nwait 1200\nkey W\nwait 800\n" \
         "snap question\nkey Y\nwait 500\nkey W\nwait 800\nkey N\nwait 500\n"
r, syx = run("write", {"BANK.syx": FACTORY, "w.syx": written_tone}, script)
after = open(os.path.join(syx, "BANK.syx"), "rb").read()
changed = [i for i in range(len(FACTORY)) if after[i] != FACTORY[i]]
check("write: exactly bytes 17*78+7 .. 17*78+65 changed", len(after) == len(FACTORY) and
      changed == list(range(17 * 78 + 7, 17 * 78 + 66)), changed[:5])
check("write: a second W answered N writes nothing more", "bank write declined" in r.traces and
      r.traces.count("bank write 17") == 1, r.traces)

# S sends the bank file as it stands, each message followed by 50 ms of silence on
# a line behind the port (3125 bytes a second: 0.32 ms a byte), counted from the
# moment the message was handed to it: on the virtual clock that is the next whole
# millisecond, no later.
r, _ = run("restore", {"BANK.syx": FACTORY}, "key B\nwait 800\nkey S\nwait 800\nsnap question\nkey Y\nwait 6000\n")
check("restore: the stream is the bank file", r.midi == FACTORY, len(r.midi))
starts = [int(t.split()[-1]) for t in r.traces if t.startswith("bank restore message at")]
sizes = [67, 11] * 32
gaps = [starts[i + 1] - starts[i] - sizes[i] * 0.32 for i in range(len(starts) - 1)]
check("restore: 64 messages, 50 ms of silence after each and less than 51", len(starts) == 64 and
      50 <= min(gaps) and max(gaps) < 51, (len(starts), min(gaps) if gaps else None, max(gaps) if gaps else None))
check("restore: done", "bank restore done 32" in r.traces)

# Esc during the restore stops it after a whole tone; N at the question sends nothing.
r, _ = run("restore stopped", {"BANK.syx": FACTORY}, "key B\nwait 800\nkey S\nwait 800\nkey N\nwait 500\n"
           "key S\nwait 800\nkey Y\nwait 700\nkey Esc\nwait 500\n")
stopped = [t for t in r.traces if t.startswith("bank restore stopped")]
sent = int(stopped[0].split()[-1]) if stopped else 0
check("restore stopped: declined first", "bank restore declined" in r.traces)
check("restore stopped: stops between tones", 0 < sent < 32 and r.midi == FACTORY[:78 * sent], (sent, len(r.midi)))

# A bank with tone 10 cut short in the middle and a 33rd tone: 31 tones open, here
# by a right click on the bank.
cut = FACTORY[:10 * 78 + 30] + FACTORY[11 * 78:] + tone(4)
r, _ = run("damaged", {"CUT.syx": cut}, "click 53 92 right\nwait 800\nsnap page\nkey Right L\nwait 500\n" + "key Right\nwait 200\n" * 9 +
           "key L\nwait 500\n")
check("damaged: 31 sound tones", "bank page 31" in r.traces, r.traces)
loads = [m for m in r.midi.split(b"\xf7") if m.startswith(b"\xf0\x41\x35")]
check("damaged: slot 2 sends its tone, empty slot 11 sends nothing", [m + b"\xf7" for m in loads] == [tone(1)],
      len(loads))
rows = read_png(r.snaps["page"])[0]
check("damaged: a message in red under the cells", sum(row[x] == 12 for row in rows[406:423] for x in range(640)) > 50)

# T switches the cells to tone names and back; a bank shows its file name. A right
# click on a single-tone file loads it, as any button does.
r, _ = run("names", {"BANK.syx": FACTORY, "p.syx": tone(0)}, "snap files\nkey T\nwait 300\nsnap tones\nkey T\nwait 300\n"
           "snap again\nclick 159 92 right\nwait 500\n", on_bank_page=False)
files, tones, again = (read_png(r.snaps[n])[0] for n in ("files", "tones", "again"))
check("names: T changes the second cell and T again brings it back",
      files[80:106] != tones[80:106] and files == again)
check("names: a right click on a file that is no bank loads it", r.midi[:67] == tone(0) and
      "bank page 32" not in r.traces)
check("names: the bank's cell in cyan", sum(row[x] == 11 for row in files[80:107] for x in range(4, 105)) > 20)

# K: a new bank under a typed name, 32 cleared tones, whose page opens at once;
# C there waits for tones, and Esc with none captured writes nothing.
cleared = b" " * 10 + bytes(0x40 if i in (3, 9, 10) else 0 for i in range(49))
new_bank = b"".join(bytes([0xF0, 0x41, 0x35, 0, 0x21, 0x20, 0x01]) + cleared +
                    bytes([0xF7, 0xF0, 0x41, 0x34, 0, 0x21, 0x20, 0x01, 0, n, 0x02, 0xF7]) for n in range(32))
r, syx = run("new bank", {"p.syx": tone(0)}, "key K\nwait 800\nkeys MINE\nwait 300\nkey Enter\nwait 1500\nsnap page\n"
             "key C\nwait 1000\nkey Esc\nwait 500\n")
check("new bank: 32 cleared tones in the restore layout", open(os.path.join(syx, "MINE.syx"), "rb").read() == new_bank)
check("new bank: its page opened, the capture found nothing", "bank page 32" in r.traces and
      "bank capture empty" in r.traces, r.traces)
check("new bank: the tone in memory was not sent or changed", r.midi == b"")

finish()
for d in scratch:
    shutil.rmtree(d)
print("ok: banks in the browser")
