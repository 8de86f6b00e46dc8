"""vjx8p's state after the real editor's work, byte for byte, through a private
JACK server: the Load Tone browser, edits of every control, the patch dialog,
the tone name, RANDOM and CLEAR; the utility restoring the factory bank; GET
TONE with a tone button pressed on vjx8p."""
import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import vjx8p_live  # noqa: E402
from vjx8p_live import (FACTORY_BANK, JackServer, SYXDUMP, Vjx8p, factory_bank, factory_tone, ports,  # noqa: E402
                        run_editor, saved_tone, temp_dir, wait_for)

NEW_TONE_PATCH = "60000000000040"   # 96 0 0 0 0 0 64
CLEARED = bytearray(b" " * 10 + bytes(49))
CLEARED[13] = CLEARED[19] = CLEARED[20] = 64
CLEARED_TONE = CLEARED.hex()


class EditorState(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = temp_dir("vjx8p-e2e-")
        cls.jack = JackServer(cls.tmp, sync=True)   # every message the programs send is counted
        cls.jack.start()

    @classmethod
    def tearDownClass(cls):
        cls.jack.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.work = temp_dir("vjx8p-case-")
        self.syx = os.path.join(self.work, "syx")
        os.makedirs(self.syx)
        self.synth = None

    def tearDown(self):
        if self.synth:
            self.synth.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def editor_log(self):
        with open(os.path.join(self.work, "timbrix.log")) as f:
            return f.read()[-2000:]

    def start_synth(self, *args):
        self.synth = Vjx8p(self.work, args)
        return self.synth

    def edit_and_save(self, edit_script, name="RESULT"):
        """Runs the editor: EDIT TONE, the given steps, back, SAVE TONE as NAME, QUIT.
        Gives the saved tone and vjx8p's state once every message arrived."""
        script = ("wait 1000\nkey e\nwait 600\npace 40\n" + edit_script + "\npace 0\nwait 300\nkey Enter\nwait 600\n"
                  "key s\nwait 600\nkeys " + name + "\nkey Enter\nwait 1000\nkey q\nwait 500\n")
        p = run_editor(self.work, script, self.syx)
        self.assertEqual(p.returncode, 0, self.editor_log())
        tone, patch = saved_tone(os.path.join(self.syx, name + ".syx"))
        state = self.synth.wait_state(lambda s: s["edit"] == tone and s["patch"] == patch, 5,
                                      "vjx8p's edit buffer to be the saved tone")
        self.assertEqual(state["counters"]["malformed"], 0)
        return tone, state

    def test_load_tone_browser_leaves_each_factory_tone_in_the_edit_buffer(self):
        synth = self.start_synth()
        for n in range(1, 33):
            with open(os.path.join(self.syx, "f%02d.syx" % n), "wb") as f:
                f.write(factory_tone(n))
        # Each load waits until the test has checked the tone before it (a file the
        # test makes in the editor's folder).
        script = ("key L\nawait trace load tone listing\n" +
                  "".join("key L Right\nawait 60000 file checked-%02d\n" % n for n in range(1, 33)) +
                  "key Esc\nawait input\nkey Q\n")
        editor = run_editor(self.work, script, self.syx, wait=False)
        try:
            for n in range(1, 33):
                state = synth.wait_state(lambda s: s["counters"]["wholeTones"] >= n, 20, "whole tone %d" % n)
                self.assertEqual(state["counters"]["wholeTones"], n, "the check came too late")
                self.assertEqual(state["edit"], factory_tone(n)[7:66].hex(), "tone %d" % n)
                # The browser sends the new-tone patch settings after a foreign tone.
                state = synth.wait_state(lambda s: s["counters"]["parameters"] >= 7 * n, 5, "patch %d" % n)
                self.assertEqual(state["patch"], NEW_TONE_PATCH)
                open(os.path.join(self.work, "checked-%02d" % n), "w").close()
        finally:
            editor.wait(60)
        self.assertEqual(editor.returncode, 0)
        self.assertEqual(synth.state()["counters"]["malformed"], 0)

    def test_edits_of_every_control_leave_the_editors_tone(self):
        self.start_synth()
        steps = ["key Up", "key PgUp", "key Up Up Up", "key Home", "key End", "key Down", "key PgUp PgUp", "key +",
                 "key Home Down", "key -"]
        script = "\n".join(steps[i % len(steps)] + "\nkey Tab" for i in range(75))
        tone, _ = self.edit_and_save(script)
        self.assertNotEqual(tone, CLEARED_TONE)

    def test_patch_dialog_and_tone_name(self):
        self.start_synth()
        steps = ["key Up", "key Down Down", "key PgUp", "key End", "key Home", "key Up Up Up", "key Down"]
        patch = "click 609 410\nwait 600\n" + "\n".join(steps[i % len(steps)] + "\nkey Tab" for i in range(21))
        patch += "\nkey Enter\nwait 600\n"
        name = "key N\nwait 300\nkeys VJX8P TEST\nsync\nwait 100\nkey Enter\nwait 600\n"
        tone, state = self.edit_and_save(patch + name)
        self.assertEqual(bytes.fromhex(tone)[:10], b"VJX8P TEST")
        self.assertNotEqual(state["patch"], NEW_TONE_PATCH)

    def test_random_and_clear(self):
        self.start_synth()
        random_tone, _ = self.edit_and_save("key r\nwait 600", "RANDOM")
        self.assertNotEqual(random_tone, CLEARED_TONE)
        # Edits, then CLEAR answered with its go-on letter: the cleared tone.
        cleared, _ = self.edit_and_save("key Up Up\nkey Tab\nkey PgUp\nkey c\nwait 600\nkey n\nwait 600", "CLEARED")
        self.assertEqual(cleared, CLEARED_TONE)

    def test_utility_restoring_the_factory_bank_fills_the_memory(self):
        synth = self.start_synth()
        bin_dir = os.path.join(self.work, "bin")
        os.makedirs(bin_dir)
        shutil.copy(SYXDUMP, bin_dir)
        syxdump = os.path.join(bin_dir, "syxdump")
        first = subprocess.run(["timeout", "30", syxdump], cwd=self.work, env=dict(os.environ, JXP_MACHINE="mpu401 midi=none"),
                               stdin=subprocess.DEVNULL, capture_output=True)
        self.assertEqual(first.returncode, 0, first.stdout + first.stderr)
        # The utility ends right after its last message, which can then be lost on its
        # way out of the JACK client (seen now and then under AddressSanitizer): a
        # message for no one (non-commercial maker 7D, ignored by vjx8p) goes last.
        with open(os.path.join(self.work, "bank.syx"), "wb") as f:
            f.write(factory_bank() + bytes([0xF0, 0x7D, 0x00, 0xF7]))
        sent = subprocess.run(["timeout", "60", syxdump, "bank.syx"], cwd=self.work,
                              env=dict(os.environ, JXP_MACHINE='mpu401 midi="jack:vjx8p:in|"'), stdin=subprocess.DEVNULL,
                              capture_output=True)
        self.assertEqual(sent.returncode, 0, sent.stdout + sent.stderr)
        state = synth.wait_state(lambda s: s["counters"]["writes"] >= 32, 10, "32 writes")
        bank = factory_bank()
        for n in range(32):
            self.assertEqual(state["memory"][n], bank[78 * n + 7:78 * n + 66].hex(), "memory tone %d" % (n + 1))
        self.assertEqual(state["counters"]["malformed"], 0)
        # Written to its bank file on request, it is the factory bank byte for byte.
        synth.command("save " + os.path.join(self.work, "saved.syx"))
        wait_for(lambda: os.path.exists(os.path.join(self.work, "saved.syx")), 5, "the bank file")
        with open(os.path.join(self.work, "saved.syx"), "rb") as f:
            self.assertEqual(f.read(), bank)

    def test_get_tone_brings_the_tone_of_a_pressed_button_into_the_editor(self):
        # The editor finds the utility beside itself, as installed.
        first = subprocess.run(["timeout", "30", SYXDUMP], cwd=self.work, env=dict(os.environ, JXP_MACHINE="mpu401 midi=none"),
                               stdin=subprocess.DEVNULL, capture_output=True)
        self.assertEqual(first.returncode, 0, first.stdout + first.stderr)
        synth = Vjx8p(self.work, ["--bank", FACTORY_BANK])
        self.synth = synth
        script = ("wait 1000\nkey g\nwait 8000\nkey s\nwait 600\nkeys GOT\nkey Enter\nwait 1000\nkey q\nwait 500\n")
        editor = run_editor(self.work, script, self.syx, wait=False)

        # The utility listens once it has made the (empty) temporary file of the
        # hand-over file, and hears vjx8p once its own input is connected to vjx8p:out.
        def listening():
            names = [n for n in os.listdir(self.syx) if n.lower().startswith(".jxptmp-getsysex.syx-")]
            return any(os.path.getsize(os.path.join(self.syx, n)) == 0 for n in names)
        try:
            wait_for(listening, 20, "the utility to listen")
            wait_for(lambda: any("SYXDUMP" in line for line in ports("-c", "vjx8p:out")), 10,
                     "the utility's input on vjx8p:out")
            synth.command("tone 5")
        finally:
            editor.wait(60)
        self.assertEqual(editor.returncode, 0, self.editor_log())
        tone, _ = saved_tone(os.path.join(self.syx, "GOT.syx"))
        self.assertEqual(tone, factory_tone(5)[7:66].hex())

    def test_sound_check_is_heard(self):
        # Memory tone 1 a plain saw; the editor's sound check plays 60, 64, 67, 72 on it.
        tone = bytearray(CLEARED)
        for number, value in {11: 32, 12: 96, 28: 127, 34: 127, 41: 127, 54: 127, 55: 10, 58: 127}.items():
            tone[number] = value
        bank = bytearray(factory_bank())
        bank[7:66] = tone
        bank_path = os.path.join(self.work, "plain.syx")
        with open(bank_path, "wb") as f:
            f.write(bank)
        synth = self.start_synth("--bank", bank_path)
        recording = os.path.join(self.work, "heard.wav")
        recorder = subprocess.Popen(["timeout", "40", "jack_rec", "-f", recording, "-d", "16", "vjx8p:left"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        p = run_editor(self.work, "wait 1000\nkey e\nwait 600\nclick 250 205\nwait 5500\nkey Enter\nwait 600\nkey q\n",
                       self.syx)
        self.assertEqual(p.returncode, 0, self.editor_log())
        recorder.wait(40)
        state = synth.state()
        self.assertEqual(state["counters"]["notes"], 4)
        self.assertEqual(state["patch"], NEW_TONE_PATCH[:8] + "00" + NEW_TONE_PATCH[10:])   # after touch set back

        import wave
        import numpy as np
        with wave.open(recording) as w:
            rate = w.getframerate()
            width = w.getsampwidth()
            raw = w.readframes(w.getnframes())
        samples = np.frombuffer(raw, dtype={2: "<i2", 4: "<i4"}[width]).astype(float) / (2 ** (8 * width - 1))
        level = np.sqrt(np.convolve(samples ** 2, np.ones(480) / 480, mode="same"))
        sounding = np.flatnonzero(level > 0.01)
        self.assertGreater(len(sounding), 0, "nothing was heard")
        start = sounding[0] / rate
        # All four notes sound together between 2.1 and 2.8 s after the first.
        chord = samples[int((start + 2.2) * rate):int((start + 2.8) * rate)]
        spectrum = np.abs(np.fft.rfft(chord * np.hanning(len(chord))))
        freqs = np.fft.rfftfreq(len(chord), 1.0 / rate)
        floor = np.median(spectrum)
        for note in (60, 64, 67, 72):
            f = 440.0 * 2 ** ((note - 69) / 12)
            self.assertGreater(spectrum[(freqs > f * 0.98) & (freqs < f * 1.02)].max(), 100 * floor, "note %d" % note)
        # All notes off ends them about 4.4 s after the first note (a recording on
        # a busy machine stretches or squeezes that by a few cycles), and silence
        # follows to the end of the recording.
        end = np.flatnonzero(level > 0.001)[-1] / rate
        print("sounding from %.2f s to %.2f s of %.2f s" % (start, end, len(samples) / rate))
        self.assertGreater(end - start, 3.5)
        self.assertLess(end - start, 6.5)
        self.assertGreater(len(samples) / rate - end, 2.0, "the recording ended before the notes")


if __name__ == "__main__":
    vjx8p_live.main()
