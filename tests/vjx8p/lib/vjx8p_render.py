"""Renders tones through `vjx8p --render` and reads the result back for analysis."""
import os
import subprocess
import tempfile

import numpy as np

BUILD = os.environ.get("TIMBRIX_BUILD_DIR", os.path.join(os.path.dirname(__file__), "../../../build"))
VJX8P = os.path.join(BUILD, "vjx8p", "vjx8p")
RATE = 48000

# Parameter numbers of the tone (index in the 59 values).
DCO1_RANGE, DCO1_WAVE, DCO1_TUNE, DCO1_LFO, DCO1_ENV = 11, 12, 13, 14, 15
DCO2_RANGE, DCO2_WAVE, DCO2_CROSS, DCO2_TUNE, DCO2_FINE, DCO2_LFO, DCO2_ENV = 16, 17, 18, 19, 20, 21, 22
MIX_DCO1, MIX_DCO2, MIX_ENV = 28, 29, 30
HPF, CUTOFF, RES, VCF_LFO, VCF_ENV, VCF_KEY = 33, 34, 35, 36, 37, 38
VCA_LEVEL, CHORUS, LFO_WAVE, LFO_DELAY, LFO_RATE = 41, 43, 44, 45, 46
ENV1_A, ENV1_D, ENV1_S, ENV1_R = 47, 48, 49, 50
ENV2_A, ENV2_D, ENV2_S, ENV2_R = 52, 53, 54, 55
VCA_MODE = 58
SAW, PULSE, SQUARE, NOISE = 96, 64, 32, 0


def plain_tone(**changes):
    """One saw DCO, the filter open, envelope 2 on the VCA: attack 0, sustain full."""
    t = [0x20] * 10 + [0] * 49
    t[DCO1_RANGE] = 32          # 8'
    t[DCO1_WAVE] = SAW
    t[DCO1_TUNE] = 64
    t[DCO2_RANGE] = 32
    t[DCO2_TUNE] = 64
    t[DCO2_FINE] = 64
    t[MIX_DCO1] = 127
    t[CUTOFF] = 127
    t[VCA_LEVEL] = 127
    t[ENV2_S] = 127
    t[ENV2_R] = 10
    t[VCA_MODE] = 127           # envelope 2
    for k, v in changes.items():
        t[int(k)] = v
    return t


def with_values(tone, pairs):
    t = list(tone)
    for k, v in pairs.items():
        t[k] = v
    return t


def whole_tone(tone, channel=1):
    return [0xF0, 0x41, 0x35, channel - 1, 0x21, 0x20, 0x01] + list(tone) + [0xF7]


def patch(number, value, channel=1):
    return [0xF0, 0x41, 0x36, channel - 1, 0x21, 0x30, 0x01, number, value, 0xF7]


def render(events, seconds, extra=()):
    """events: list of (seconds, bytes). Gives the left and right channels."""
    with tempfile.TemporaryDirectory() as tmp:
        ev = os.path.join(tmp, "events.txt")
        wav = os.path.join(tmp, "out.wav")
        with open(ev, "w") as f:
            for at, data in events:
                f.write("%.6f %s\n" % (at, " ".join("%02x" % b for b in data)))
        subprocess.run([VJX8P, "--render", wav, "--events", ev, "--seconds", str(seconds)] + list(extra),
                       check=True, stdout=subprocess.DEVNULL, timeout=120)
        return read_wav(wav)


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    fmt = np.frombuffer(data[20:36], dtype="<u2")
    assert fmt[0] == 3 and fmt[1] == 2, "32-bit float stereo"
    pos = 36
    while data[pos:pos + 4] != b"data":
        pos += 8 + int.from_bytes(data[pos + 4:pos + 8], "little")
    samples = np.frombuffer(data[pos + 8:], dtype="<f4").reshape(-1, 2)
    return samples[:, 0].astype(np.float64), samples[:, 1].astype(np.float64)


def play(tone, notes, seconds, patch_values=None, velocity=100):
    """notes: list of (start, stop or None, note number)."""
    events = [(0.0, whole_tone(tone))]
    for number, value in (patch_values or {}).items():
        events.append((0.0, patch(number, value)))
    for start, stop, note in notes:
        events.append((start, [0x90, note, velocity]))
        if stop is not None:
            events.append((stop, [0x80, note, 0]))
    return render(events, seconds)


def fundamental(signal, low, high):
    """Frequency of the strongest peak between low and high Hz, to a small fraction of a cent."""
    n = len(signal)
    window = np.hanning(n)
    pad = 16
    spectrum = np.abs(np.fft.rfft(signal * window, n * pad))
    freqs = np.fft.rfftfreq(n * pad, 1.0 / RATE)
    band = (freqs >= low) & (freqs <= high)
    i = np.flatnonzero(band)[np.argmax(spectrum[band])]
    a, b, c = np.log(spectrum[i - 1:i + 2] + 1e-30)
    shift = 0.5 * (a - c) / (a - 2 * b + c)
    return (i + shift) * RATE / (n * pad)


def cents(measured, expected):
    return 1200.0 * np.log2(measured / expected)


def spectral_centroid(signal):
    spectrum = np.abs(np.fft.rfft(signal * np.hanning(len(signal))))
    freqs = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    return float(np.sum(freqs * spectrum) / np.sum(spectrum))


def amplitude_envelope(signal, ms=2.0):
    """RMS over windows of the given length, one value a window."""
    size = int(RATE * ms / 1000)
    frames = len(signal) // size
    return np.sqrt(np.mean(signal[:frames * size].reshape(frames, size) ** 2, axis=1))
