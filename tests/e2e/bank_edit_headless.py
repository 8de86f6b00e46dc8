# Copy, move, swap and rename on the bank page, and U, the real timbrix headless
# on the virtual clock: each run changes the slots it names and not one byte more
# of the bank files (a bank of messages and a cartridge image, compared byte for
# byte with what they held); a declined question and Esc change nothing; U writes
# the files back as they were and U again as the change left them, W's write
# included; a move whose second file cannot be written ("File too large", the
# editor run with a limit on the size of the files it writes) leaves both files as
# they were and says so.
import os
import resource
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from timbrix_e2e import check, finish, run_timbrix  # noqa: E402

FACTORY = open(os.path.join(os.environ["TIMBRIX_FIXTURES"], "jx8p-factory-bank-1-32.syx"), "rb").read()
CLEARED = b" " * 10 + bytes(0x40 if i in (3, 9, 10) else 0 for i in range(49))


def values(bank, slot):
    """The 59 values of a slot: of the messages layout (78 bytes an entry) or, for a
    2048-byte file, of the cartridge image."""
    at = 160 + 59 * slot if len(bank) == 2048 else 78 * slot + 7
    return bank[at:at + 59]


def value_range(bank, slot):
    at = 160 + 59 * slot if len(bank) == 2048 else 78 * slot + 7
    return set(range(at, at + 59))


# OTHER.syx, a cartridge image whose slots hold the factory tones in reverse order.
OTHER = bytes(160) + b"".join(values(FACTORY, 31 - s) for s in range(32))
scratch = []


def run(name, script, files=None, open_bank=0, command_prefix=()):
    """timbrix on a tone folder of FACTORY.syx and OTHER.syx (and files), with the
    bank page of the listing's entry open_bank open for the script. Returns the
    traces and the folder's files after the run."""
    work = tempfile.mkdtemp(prefix="bank-edit-e2e.")
    scratch.append(work)
    syx = os.path.join(work, "syx")
    os.mkdir(syx)
    for fname, content in dict({"FACTORY.syx": FACTORY, "OTHER.syx": OTHER}, **(files or {})).items():
        open(os.path.join(syx, fname), "wb").write(content)
    text = ("wait 1500\nkey L\nawait 5000 trace load tone listing\n" + ("key " + "Right " * open_bank + "\n" if open_bank
                                                                    else "") +
            "key B\nawait 5000 trace bank page\n" + script + "\nkey Esc\nawait 5000 trace bank page back\nkey Esc\nwait 500\n"
            "key Q\n")
    r = run_timbrix(work, text, ["-P" + syx + "/"], trace=True, machine="mpu401 midi=none",
                    command_prefix=command_prefix)
    traces = [l[len("trace: "):] for l in r.stderr.splitlines() if l.startswith("trace: ")]
    check(name + ": the run ends with 0", r.code == 0, "exit %d: %s" % (r.code, r.stderr[-600:]))
    after = {f: open(os.path.join(syx, f), "rb").read() for f in os.listdir(syx)}
    return traces, after


def moves(source, target):
    """The cursor keys from slot source to slot target."""
    if source == target:
        return ""
    return "key " + ("Right " * (target - source) if target >= source else "Left " * (source - target)) + "\n" \
           "await 5000 input\n"


def pick(letter, source, target, other_bank=False, answer="Y"):
    """Frames source, takes it with letter, frames target (in OTHER.syx when
    other_bank) and answers the question."""
    s = moves(0, source) + "key %s\nawait 5000 trace bank pick\n" % letter
    if other_bank:
        s += "key B\nawait 5000 trace bank choose\nkey Right\nawait 5000 input\nkey Enter\nawait 5000 trace bank chosen\n"
    s += moves(source, target) + "key Enter\nawait 5000 input\nkey %s\n" % answer
    return s + "await 5000 trace bank edit\n"


def only_changed(name, before, after, slots_to_values):
    """after is before with the values of the slots given replaced, and no other byte."""
    expected = bytearray(before)
    for slot, v in slots_to_values.items():
        at = min(value_range(before, slot))
        expected[at:at + 59] = v
    differ = [i for i in range(len(before)) if i >= len(after) or after[i] != before[i]]
    allowed = set().union(*(value_range(before, s) for s in slots_to_values)) if slots_to_values else set()
    check(name, bytes(expected) == after and len(after) == len(before) and set(differ) <= allowed,
          "bytes changed at %s" % sorted(set(differ) - allowed)[:8])


# (what, script, open_bank, expected FACTORY, expected OTHER) for each edit.
edits = [
    ("copy A1 into B3 of the same bank", pick("P", 0, 10), 0,
     {10: values(FACTORY, 0)}, {}),
    ("copy A2 into D8 of the cartridge image", pick("P", 1, 31, other_bank=True), 0,
     {}, {31: values(FACTORY, 1)}),
    ("move A3 into C5 of the same bank", pick("M", 2, 20), 0,
     {2: CLEARED, 20: values(FACTORY, 2)}, {}),
    ("move A4 into A6 of the cartridge image", pick("M", 3, 5, other_bank=True), 0,
     {3: CLEARED}, {5: values(FACTORY, 3)}),
    ("swap A5 and D5 of the same bank", pick("X", 4, 28), 0,
     {4: values(FACTORY, 28), 28: values(FACTORY, 4)}, {}),
    ("swap A6 with B1 of the cartridge image", pick("X", 5, 8, other_bank=True), 0,
     {5: values(OTHER, 8)}, {8: values(FACTORY, 5)}),
    ("rename A7", moves(0, 6) + "key R\nawait 5000 input\nkeys NEW NAME\nkey Enter\nawait 5000 trace bank edit\n", 0,
     {6: b"NEW NAME  " + values(FACTORY, 6)[10:]}, {}),
    ("rename B2 of the cartridge image", moves(0, 9) + "key R\nawait 5000 input\nkeys IMAGE\nkey Enter\n"
     "await 5000 trace bank edit\n", 1, {}, {9: b"IMAGE     " + values(OTHER, 9)[10:]}),
]
for what, script, open_bank, factory_slots, other_slots in edits:
    traces, after = run(what, script, open_bank=open_bank)
    check(what + ": written", any(t.startswith("bank edit done") for t in traces), traces[-6:])
    only_changed(what + ": FACTORY.syx changed only there", FACTORY, after["FACTORY.syx"], factory_slots)
    only_changed(what + ": OTHER.syx changed only there", OTHER, after["OTHER.syx"], other_slots)
    check(what + ": no file added", sorted(after) == ["FACTORY.syx", "OTHER.syx"], sorted(after))

# N at the question, Esc while the target is framed, Esc in the bank list and Esc
# in the name box change nothing.
traces, after = run("declined", pick("P", 0, 3, answer="N") + pick("M", 0, 3, other_bank=True, answer="N") +
                    "key Left Left Left\nawait 5000 input\nkey X\nawait 5000 trace bank pick\nkey Right\nawait 5000 input\n"
                    "key Esc\nawait 5000 trace bank edit cancelled\n"
                    "key P\nawait 5000 trace bank pick\nkey B\nawait 5000 trace bank choose\nkey Esc\n"
                    "await 5000 trace bank choose back\nkey Esc\nawait 5000 trace bank edit cancelled\n"
                    "key R\nawait 5000 input\nkeys ZZZ\nkey Esc\nawait 5000 trace bank rename cancelled\n")
check("declined: both questions answered no", traces.count("bank edit declined") == 2, traces)
check("declined: nothing written", after["FACTORY.syx"] == FACTORY and after["OTHER.syx"] == OTHER)

# U takes back a move between the two files, U again brings it back, U once more
# takes it back again.
move_back = pick("M", 3, 5, other_bank=True) + "key U\nawait 5000 trace bank undo\n"
traces, after = run("undo", move_back)
check("undo: both files as they were", after["FACTORY.syx"] == FACTORY and after["OTHER.syx"] == OTHER)
traces, after = run("redo", move_back + "key U\nawait 5000 trace bank redo\n")
only_changed("redo: the move stands again in FACTORY.syx", FACTORY, after["FACTORY.syx"], {3: CLEARED})
only_changed("redo: the move stands again in OTHER.syx", OTHER, after["OTHER.syx"], {5: values(FACTORY, 3)})
traces, after = run("undo twice", move_back + "key U\nawait 5000 trace bank redo\nkey U\nawait 5000 trace bank undo\n")
check("undo twice: both files as they were", after["FACTORY.syx"] == FACTORY and after["OTHER.syx"] == OTHER)

# W writes the tone in memory (loaded from w.syx, every value one more) into C2; U
# takes that back too. The file page lists FACTORY, OTHER, w: w is loaded first.
different = bytes((v + 1) & 0x7F for v in values(FACTORY, 17))
w_tone = bytes([0xF0, 0x41, 0x35, 0, 0x21, 0x20, 0x01]) + different + bytes([0xF7])
load_then_write = ("key Esc\nawait 5000 trace bank page back\nkey Right Right L\nawait 5000 trace load tone slot\n"
                   "key Left Left B\nawait 5000 trace bank page\n" + moves(0, 17) +
                   "key W\nawait 5000 input\nkey Y\nawait 5000 trace bank write\n")
traces, after = run("write", load_then_write, files={"w.syx": w_tone})
only_changed("write: C2 alone", FACTORY, after["FACTORY.syx"], {17: different})
traces, after = run("write undone", load_then_write + "key U\nawait 5000 trace bank undo\n", files={"w.syx": w_tone})
check("write undone: the bank as it was", after["FACTORY.syx"] == FACTORY, traces[-5:])

# A move from FACTORY.syx (2496 bytes) into the 2048-byte image, the editor
# allowed to write files of at most 2100 bytes: the image is written, the bank's
# write fails, and the image is put back.
limit = ("import os, resource, sys\n"
         "resource.setrlimit(resource.RLIMIT_FSIZE, (2100, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))\n"
         "os.execv(sys.argv[1], sys.argv[1:])\n")   # Python ignores SIGXFSZ, and so does what it starts
traces, after = run("failed move", pick("M", 3, 5, other_bank=True), command_prefix=(sys.executable, "-c", limit))
failed = [t for t in traces if t.startswith("bank edit failed")]
check("failed move: named with its reason",
      failed == ["bank edit failed: MOVE FAILED: FACTORY.syx: File too large; nothing changed."], failed or traces[-5:])
check("failed move: both files as they were", after["FACTORY.syx"] == FACTORY and after["OTHER.syx"] == OTHER)

finish()
for d in scratch:
    shutil.rmtree(d)
print("ok: copy, move, swap, rename and undo on the bank page")
