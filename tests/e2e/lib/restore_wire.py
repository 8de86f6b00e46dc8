"""A bank restore as a real MIDI line behind the editor's JACK port would carry it.

  restore_wire.py figures LOG BANK PAUSE [--least MS] [--longest FACTOR]
      LOG: what `jack_midi_dump -a` printed of the editor's output, one line a
      message: the frame it came at (48 kHz frames since the dump started, the
      moment a synthesizer on the port plays it), then its bytes in hex.
      The restore of BANK in LOG (its first whole-tone message on, 64 messages),
      then the message after it: per message the silence a 31 250-baud line keeps
      after it (the time to the next message less its own 0.32 ms a byte), and the
      time from the first message until the last one is through, beside its floor
      (every byte at the line rate and PAUSE ms after every message but the last).
      --least: fails unless every silence, the one before the message after the
      restore too, is at least MS; --longest: fails unless the restore took at most
      FACTOR times its floor. Exit code 1 on a failure, with the figures.
"""
import statistics
import sys

BYTE_MS = 0.32            # one byte at 31 250 baud (10 bits)
FRAME_MS = 1000.0 / 48000  # the dummy server's sample rate


def spread(values):
    return "min %.1f  median %.1f  max %.1f" % (min(values), statistics.median(values), max(values))


def figures(log_path, bank_path, pause, least=None, longest=None):
    bank = open(bank_path, "rb").read()
    messages = []
    for line in open(log_path):
        frame, _, rest = line.partition(":")
        if not frame.strip().isdigit():
            continue
        data = []
        for word in rest.split():   # the bytes, then jack_midi_dump's description
            if len(word) != 2 or any(c not in "0123456789abcdef" for c in word):
                break
            data.append(int(word, 16))
        messages.append((int(frame) * FRAME_MS, bytes(data)))
    first = next((i for i, (_, m) in enumerate(messages) if m[:3] == b"\xf0\x41\x35"), None)
    failures = []
    if first is None or len(messages) < first + 65:
        print("FAIL: %d messages captured, not the restore's 64 and one after it" % len(messages))
        return 1
    restore, after = messages[first:first + 64], messages[first + 64]
    if b"".join(m for _, m in restore) != bank:
        failures.append("the restore's messages are not the bank file")
    at = [t for t, _ in restore] + [after[0]]
    silences = [at[i + 1] - at[i] - len(restore[i][1]) * BYTE_MS for i in range(64)]
    total = at[63] + len(restore[63][1]) * BYTE_MS - at[0]
    floor = len(bank) * BYTE_MS + 63 * pause
    print("silence after each message, ms (tone, number, ...):")
    for row in range(0, 64, 16):
        print("  " + " ".join("%5.1f" % s for s in silences[row:row + 16]))
    print("after a tone:            " + spread(silences[0:63:2]))
    print("after a tone number:     " + spread(silences[1:63:2]))
    print("after the restore, before the next message: %.1f" % silences[63])
    print("restore: %.3f s, floor %.3f s (%d bytes at 3125 a second, 63 pauses of %d ms): %+.1f %%" %
          (total / 1000, floor / 1000, len(bank), pause, (total / floor - 1) * 100))
    if least is not None and min(silences) < least:
        worst = silences.index(min(silences))
        failures.append("only %.1f ms of silence after message %d (at least %.1f asked)" % (silences[worst], worst + 1,
                                                                                               least))
    if longest is not None and total > longest * floor:
        failures.append("the restore took %.0f ms, more than %.2f times its floor" % (total, longest))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


def main(argv):
    args, options = argv[1:4], {}
    rest = argv[4:]
    while rest:
        options[rest[0].lstrip("-")] = float(rest[1])
        rest = rest[2:]
    return figures(args[0], args[1], int(args[2]), options.get("least"), options.get("longest"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
