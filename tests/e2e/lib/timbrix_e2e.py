# What the end-to-end scripts share: the real timbrix run headless on the virtual
# clock with a script in a scratch directory and the emulated MPU-401's MIDI cable
# going to a file there, the bytes split into messages, snapshots decoded, and the
# ok/FAIL lines with the list of failed checks. A script imports it with
#   sys.dont_write_bytecode = True
#   sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def _private_programs():
    """Copies of timbrix and syxdump side by side in a scratch directory of this
    test: whatever the programs write beside themselves (the utility's settings
    file on its first run) stays out of the build tree."""
    build = os.environ.get("TIMBRIX_BUILD_DIR", "build")
    bin_dir = tempfile.mkdtemp(prefix="timbrix-e2e-bin.")
    atexit.register(shutil.rmtree, bin_dir, True)
    for name in ("timbrix", "syxdump"):
        if os.path.exists(os.path.join(build, name)):
            shutil.copy2(os.path.join(build, name), bin_dir)
    return os.path.join(bin_dir, "timbrix")


TIMBRIX = _private_programs()


def scratch_dir(prefix):
    """A scratch directory of this test, removed when the script ends (passed or not:
    a failing check prints what it saw)."""
    path = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, path, True)
    return path
# timbrix's first bytes: all notes off on all 16 channels, twice.
STARTUP_NOTES_OFF = bytes(b for _ in range(2) for ch in range(16) for b in (0xB0 + ch, 0x7B, 0))
TONE_PARAMETER_HEADER = bytes([0xF0, 0x41, 0x36, 0, 0x21, 0x20, 0x01])   # on channel 1

failures = []


def check(name, condition, detail=""):
    if condition:
        print("ok   " + name)
    else:
        fail(name, detail)


def fail(name, detail=""):
    print("FAIL " + name + " " + str(detail))
    failures.append(name)


def finish():
    """Ends the script with exit code 1 when a check failed."""
    if failures:
        print("failed:", ", ".join(failures))
        sys.exit(1)


class Result:
    """One run: exit code, stdout and stderr as text, the MIDI bytes sent."""

    def __init__(self, code, stdout, stderr, midi):
        self.code, self.stdout, self.stderr, self.midi = code, stdout, stderr, midi


def run_timbrix(work, script, args=(), trace=False, idle_exit="3000", machine="mpu401", env_extra=None,
                env_unset=(), command_prefix=()):
    """Writes script to work/script.txt and runs timbrix in work on it, headless on the
    virtual clock, with the MIDI bytes going to work/midi.out. idle_exit None leaves
    JXP_SCRIPT_IDLE_EXIT as the environment has it; env_extra is set after the rest,
    then the names in env_unset are removed."""
    script_path = os.path.join(work, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    midi_path = os.path.join(work, "midi.out")
    env = dict(os.environ)
    env.update(JXP_VIDEO="headless", JXP_CLOCK="virtual", JXP_SCRIPT=script_path,
               JXP_MACHINE=machine + " midi=file:" + midi_path)
    if trace:
        env["JXP_TRACE"] = "1"
    if idle_exit is not None:
        env["JXP_SCRIPT_IDLE_EXIT"] = idle_exit
    env.update(env_extra or {})
    for name in env_unset:
        env.pop(name, None)
    p = subprocess.run([*command_prefix, TIMBRIX, *args], cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=120)
    midi = open(midi_path, "rb").read() if os.path.exists(midi_path) else b""
    return Result(p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"), midi)


def with_snapshots_in(work, script):
    """The script with every line "snap NAME" writing work/NAME.png instead, and
    those paths by NAME."""
    paths, lines = {}, []
    for line in script.splitlines():
        if line.startswith("snap "):
            paths[line[5:]] = os.path.join(work, line[5:] + ".png")
            line = "snap " + paths[line[5:]]
        lines.append(line)
    return "\n".join(lines) + "\n", paths


def messages(data):
    """The bytes as messages: sysex up to F7, channel messages of three bytes."""
    out, i = [], 0
    while i < len(data):
        if data[i] == 0xF0:
            end = data.index(0xF7, i)
            out.append(data[i:end + 1])
            i = end + 1
        else:
            out.append(data[i:i + 3])
            i += 3
    return out


def messages_after_start(name, result, no_midi=False):
    """The messages of a run that must have quit with 0 and, unless NO MIDI was on
    (then nothing comes first), begun with the start-up notes off."""
    if result.code != 0 or not (no_midi or result.midi.startswith(STARTUP_NOTES_OFF)):
        fail(name + ": program run", f"exit {result.code}, stderr {result.stderr[-300:]!r}")
    return messages(result.midi if no_midi else result.midi[len(STARTUP_NOTES_OFF):])


def tone_params(msgs):
    """(parameter, value) of every tone-parameter message on channel 1."""
    return [(m[7], m[8]) for m in msgs if m[:7] == TONE_PARAMETER_HEADER]


def read_png(path):
    """An indexed PNG (1, 2, 4 or 8 bits a pixel): its rows (bytes of palette indices) and palette."""
    data = open(path, "rb").read()
    pos, idat, palette = 8, b"", []
    width = height = 0
    depth = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth in (1, 2, 4, 8) and colour_type == 3, ("not an indexed PNG", depth, colour_type)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    per_byte, mask = 8 // depth, (1 << depth) - 1
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            left = line[i - 1] if i else 0
            up, corner = previous[i], previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if depth == 8:
            rows.append(bytes(line))
        elif depth == 4:
            rows.append(bytes(v for b in line for v in (b >> 4, b & 15))[:width])
        else:
            rows.append(bytes((line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask for x in range(width)))
        previous = line
    return rows, palette
