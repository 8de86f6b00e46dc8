"""vjx8p's sound, measured on rendered WAV files."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "lib"))
from vjx8p_render import *  # noqa: E402,F403

A4 = 69


def semitone_band_starts():
    """First value of each of the 25 TUNE bands, -12 first."""
    return [0, 8, 12, 16, 20, 24, 32, 36, 40, 44, 48, 52, 56, 72, 76, 80, 84, 88, 92, 96, 104, 108, 112, 116, 120]


class Pitch(unittest.TestCase):
    def measure(self, tone, note, expected):
        left, _ = play(tone, [(0.0, None, note)], 1.2)
        f = fundamental(left[int(0.2 * RATE):], expected * 0.8, expected * 1.25)
        return cents(f, expected)

    def test_ranges_of_both_dcos(self):
        for dco, (range_at, wave_at, mix_at) in enumerate([(DCO1_RANGE, DCO1_WAVE, MIX_DCO1), (DCO2_RANGE, DCO2_WAVE, MIX_DCO2)]):
            for position, factor in enumerate([0.5, 1.0, 2.0, 4.0]):
                for wave in (SAW, SQUARE):
                    tone = plain_tone(**{str(MIX_DCO1): 0, str(mix_at): 127, str(wave_at): wave, str(range_at): position * 32})
                    error = self.measure(tone, A4, 440.0 * factor)
                    self.assertLess(abs(error), 1.0, "DCO-%d range %d wave %d: %.3f cents" % (dco + 1, position, wave, error))

    def test_tune_steps(self):
        for semitones, value in zip(range(-12, 13), semitone_band_starts()):
            for v in (value, value + 3):   # anywhere in the band
                tone = plain_tone(**{str(DCO1_TUNE): v})
                error = self.measure(tone, 57, 220.0 * 2 ** (semitones / 12))
                self.assertLess(abs(error), 1.0, "TUNE %d (value %d): %.3f cents" % (semitones, v, error))

    def test_fine_tune_ends_are_half_a_semitone(self):
        for value, offset in ((0, -50.0), (127, 50.0)):
            tone = plain_tone(**{str(MIX_DCO1): 0, str(MIX_DCO2): 127, str(DCO2_WAVE): SAW, str(DCO2_FINE): value})
            error = self.measure(tone, A4, 440.0 * 2 ** (offset / 1200))
            self.assertLess(abs(error), 1.0, "FINE TUNE %d: %.3f cents" % (value, error))


class Performance(unittest.TestCase):
    def test_bend_ranges_at_full_bend(self):
        for value, semitones in ((0, 2), (32, 3), (64, 4), (96, 7)):
            events = [(0.0, whole_tone(plain_tone())), (0.0, patch(0, value)), (0.0, [0xE0, 0x7F, 0x7F]),
                      (0.0, [0x90, 57, 100])]
            left, _ = render(events, 1.2)
            expected = 220.0 * 2 ** (semitones * (8191 / 8192) / 12)
            f = fundamental(left[int(0.2 * RATE):], expected * 0.9, expected * 1.1)
            self.assertLess(abs(cents(f, expected)), 1.0, (value, f))

    def test_portamento_glides_to_the_new_note(self):
        left, _ = play(plain_tone(), [(0.0, 0.5, 57), (0.5, None, 69)], 3.0, patch_values={1: 40, 2: 64})
        early = fundamental(left[int(0.52 * RATE):int(0.62 * RATE)], 200, 480)
        late = fundamental(left[int(2.0 * RATE):int(3.0 * RATE)], 400, 480)
        self.assertTrue(230 < early < 420, early)
        self.assertLess(abs(cents(late, 440.0)), 2.0, late)


class BandLimited(unittest.TestCase):
    def worst_alias_db(self, tone, note):
        """The strongest component off the harmonics of the note, against the fundamental."""
        f0 = 440.0 * 2 ** ((note - 69) / 12)
        left, _ = play(tone, [(0.0, None, note)], 1.2)
        s = left[int(0.2 * RATE):]
        spectrum = np.abs(np.fft.rfft(s * np.blackman(len(s))))
        freqs = np.fft.rfftfreq(len(s), 1.0 / RATE)
        fundamental_level = spectrum[(freqs > f0 * 0.98) & (freqs < f0 * 1.02)].max()
        harmonic = freqs / f0
        off = (np.abs(harmonic - np.round(harmonic)) > 0.03) & (freqs > 50) & (freqs < 20000)
        return 20 * np.log10(spectrum[off].max() / fundamental_level)

    def test_high_notes_fold_back_little(self):
        # Without the step smoothing these give -21 to -25 dB.
        cases = [("saw", plain_tone(), 100), ("square", plain_tone(**{str(DCO1_WAVE): SQUARE}), 100),
                 ("pulse", plain_tone(**{str(DCO1_WAVE): PULSE}), 100),
                 ("DCO-2 synced to DCO-1 a fifth up", plain_tone(**{str(MIX_DCO1): 0, str(MIX_DCO2): 127, str(DCO2_WAVE): SAW,
                                                                     str(DCO2_CROSS): 32, str(DCO2_TUNE): 96}), 88)]
        for name, tone, note in cases:
            self.assertLess(self.worst_alias_db(tone, note), -33.0, name)


class Filter(unittest.TestCase):
    def test_centroid_rises_with_cutoff(self):
        # Noise, so that the filter alone shapes the spectrum.
        centroids = []
        for cutoff in range(0, 128, 16):
            left, _ = play(plain_tone(**{str(CUTOFF): cutoff, str(DCO1_WAVE): NOISE}), [(0.0, None, 45)], 0.6)
            centroids.append(spectral_centroid(left[int(0.1 * RATE):]))
        self.assertTrue(all(b > a * 1.1 for a, b in zip(centroids, centroids[1:])), centroids)

    def test_resonance_peak_at_cutoff(self):
        cutoff_value = 74   # about 1 kHz
        fc = 16.0 * 2 ** (cutoff_value / 127 * 10.3)
        peaks = {}
        for res in (0, 115):
            left, _ = play(plain_tone(**{str(CUTOFF): cutoff_value, str(RES): res}), [(0.0, None, 33)], 1.2)
            s = left[int(0.2 * RATE):]
            spectrum = np.abs(np.fft.rfft(s * np.hanning(len(s))))
            freqs = np.fft.rfftfreq(len(s), 1.0 / RATE)
            near = (freqs > fc * 0.7) & (freqs < fc * 1.4)
            low = (freqs > 40) & (freqs < fc * 0.3)
            peaks[res] = (spectrum[near].max() / spectrum[low].max(), freqs[near][np.argmax(spectrum[near])])
        self.assertGreater(peaks[115][0], 4 * peaks[0][0], peaks)
        self.assertLess(abs(np.log2(peaks[115][1] / fc)), 0.4, peaks)


class Envelopes(unittest.TestCase):
    def test_attack_time_grows_with_slider(self):
        times = []
        for attack in (0, 40, 80, 110):
            left, _ = play(plain_tone(**{str(ENV2_A): attack}), [(0.1, None, 57)], 3.0)
            env = amplitude_envelope(left)
            peak = env.max()
            times.append(np.argmax(env >= 0.9 * peak) * 2.0 - 100.0)
        self.assertTrue(all(b > a * 1.5 for a, b in zip(times, times[1:])), times)
        self.assertLess(times[0], 5.0, times)

    def test_release_time_grows_with_slider(self):
        times = []
        for release in (10, 40, 80, 110):
            left, _ = play(plain_tone(**{str(ENV2_R): release}), [(0.1, 0.5, 57)], 5.0)
            env = amplitude_envelope(left)
            held = env[int(450 / 2)]
            after = env[int(500 / 2):]
            times.append(np.argmax(after < 0.1 * held) * 2.0)
        self.assertTrue(all(b > a * 1.5 for a, b in zip(times, times[1:])), times)


class Voices(unittest.TestCase):
    def test_six_voices_and_no_more_in_poly(self):
        notes = [45, 50, 55, 60, 65, 70, 75]
        left, _ = play(plain_tone(), [(0.05 * i, None, n) for i, n in enumerate(notes)], 1.5)
        s = left[int(0.6 * RATE):]
        spectrum = np.abs(np.fft.rfft(s * np.hanning(len(s))))
        freqs = np.fft.rfftfreq(len(s), 1.0 / RATE)

        def level(note):
            f = 440.0 * 2 ** ((note - 69) / 12)
            return spectrum[(freqs > f * 0.99) & (freqs < f * 1.01)].max()
        levels = [level(n) for n in notes]
        strongest = max(levels)
        self.assertLess(levels[0], strongest * 0.02, levels)    # the first note gave its voice to the seventh
        self.assertTrue(all(lv > strongest * 0.3 for lv in levels[1:]), levels)

    def test_solo_plays_one_note_and_goes_back_to_the_held_one(self):
        left, _ = play(plain_tone(), [(0.0, None, 57), (0.3, 0.6, 64)], 1.0, patch_values={3: 2})
        for start, stop, expected in ((0.4, 0.6, 64), (0.7, 1.0, 57)):
            s = left[int(start * RATE):int(stop * RATE)]
            f = fundamental(s, 150, 400)
            self.assertLess(abs(cents(f, 440.0 * 2 ** ((expected - 69) / 12))), 5.0, (expected, f))


def full_scale_tone():
    return plain_tone(**{str(MIX_DCO2): 127, str(DCO2_WAVE): SQUARE, str(RES): 127, str(CUTOFF): 90,
                         str(CHORUS): 96, str(VCF_ENV): 127, str(ENV1_D): 60, str(ENV1_S): 40,
                         str(VCF_LFO): 60, str(LFO_RATE): 80, str(DCO2_CROSS): 96})


class Output(unittest.TestCase):
    def factory_tones(self):
        with open(os.path.join(os.environ["TIMBRIX_FIXTURES"], "jx8p-factory-bank-1-32.syx"), "rb") as f:
            data = f.read()
        return [list(data[78 * n + 7:78 * n + 66]) for n in range(32)]

    def test_no_sample_above_full_scale(self):
        chord = [(0.0, 2.0, n) for n in (36, 43, 48, 55, 60, 67)]
        for name, tone in [("loud", full_scale_tone())] + [("factory %d" % (i + 1), t) for i, t in enumerate(self.factory_tones())]:
            left, right = play(tone, chord, 2.5, velocity=127)
            peak = max(np.abs(left).max(), np.abs(right).max())
            self.assertLessEqual(peak, 1.0, name)
            if name == "loud":
                self.assertGreater(peak, 0.3, name)   # the loud tone does reach the top

    def test_no_click_at_note_starts(self):
        # From silence, and a seventh note taking a sounding voice, with the fastest
        # attack, for the envelope and the gate VCA. Behind a closed-down filter a
        # step of the output shows as a spike of the second difference far above
        # what the waveform itself gives.
        for vca_mode in (127, 0):
            tone = plain_tone(**{str(VCA_MODE): vca_mode, str(CUTOFF): 70})
            notes = [(0.1 + 0.05 * i, None, 48 + 5 * i) for i in range(7)]
            left, _ = play(tone, notes, 0.8)
            bend = np.abs(np.diff(left, 2))
            steady = bend[int(0.7 * RATE):int(0.8 * RATE) - 2].max()
            self.assertLess(np.abs(left[:int(0.1 * RATE)]).max(), 1e-6)
            for start, _, _ in notes:
                i = int(start * RATE)
                worst = bend[i - 2:i + 480].max()
                self.assertLess(worst, steady * 2.0, "vca mode %d start %.2f" % (vca_mode, start))


class HeldNote(unittest.TestCase):
    def test_hold_note_from_the_start_sounds_at_its_pitch(self):
        events = [(0.0, whole_tone(plain_tone()))]
        left, _ = render(events, 1.0, ["--hold", str(A4)])
        steady = left[int(0.3 * RATE):]
        level = np.sqrt(np.mean(steady ** 2))
        self.assertGreater(level, 0.05)
        self.assertLess(abs(cents(fundamental(steady, 400, 480), 440.0)), 5)
        silent, _ = render(events, 1.0)
        self.assertLess(np.abs(silent).max(), 1e-6)


if __name__ == "__main__":
    unittest.main()
