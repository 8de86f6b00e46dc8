"""Hearing edits on the Edit Tone screen, through a private JACK server with
vjx8p as the synthesizer: Space holds a note that vjx8p sounds (its voices and
its output level) while a slider moves and that ends on leaving the screen; the
logo's sound check leaves the screen taking keys (one acts within 50 ms) and a
second click starts it again."""
import os
import shutil
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import vjx8p_live  # noqa: E402
from vjx8p_live import JackServer, Vjx8p, factory_tone, run_editor, temp_dir, wait_for  # noqa: E402

MIXER_DCO1 = 28
SUSTAINED_TONE = 11   # PIPE ORGAN of the factory bank
HEARD_LEVEL = 0.02    # -34 dB of full scale
KEY_LIMIT_US = 50000


def slot(state, number):
    return int(state["edit"][2 * number:2 * number + 2], 16)


def times_of(log, prefix):
    """The host moments (us) of the lines starting with prefix, from the trace
    times the editor writes just before each trace line."""
    found, at = [], None
    for line in log.split("\n"):
        if line.startswith("trace at ") and line.endswith(" us"):
            at = int(line.split()[2])
        elif line.startswith("script key at "):
            if prefix == "key":
                found.append(int(line.split()[3]))
        elif line == "trace: " + prefix:
            found.append(at)
    return found


class Audition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = temp_dir("vjx8p-audition-")
        cls.jack = JackServer(cls.tmp, sync=True)
        cls.jack.start()

    @classmethod
    def tearDownClass(cls):
        cls.jack.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.work = temp_dir("vjx8p-audition-case-")
        self.syx = os.path.join(self.work, "syx")
        os.makedirs(self.syx)
        self.synth = Vjx8p(self.work)
        self.editor = None

    def tearDown(self):
        if self.editor and self.editor.poll() is None:
            self.editor.kill()
            self.editor.wait()
        self.synth.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def log(self):
        with open(os.path.join(self.work, "timbrix.log")) as f:
            return f.read()

    def mark(self, name):
        open(os.path.join(self.work, name), "w").close()

    def finish(self):
        self.assertEqual(self.editor.wait(60), 0, self.log()[-2000:])

    def test_space_holds_a_note_heard_while_a_slider_moves_and_leaving_ends_it(self):
        # A tone that sounds as long as its key is held, loaded first: the editor's
        # new tone is silent (its VCA level is 0).
        with open(os.path.join(self.syx, "pipe-organ.syx"), "wb") as f:
            f.write(factory_tone(SUSTAINED_TONE))
        script = ("await input\nkey L\nawait trace load tone listing\nkey L\nawait trace load tone read\n"
                  "key Enter\nawait trace load tone ok\nawait input\nkey e\nawait trace edit tone\n"
                  "await 30000 file loaded-seen\nkey Space\nawait trace audition note on\n"
                  "await 30000 file held-seen\nkey m\nkey Up Up Up Up Up Up Up Up Up Up\n"
                  "await 30000 file moved-seen\nkey Enter\nawait trace audition note off\nawait input\nkey q\n"
                  "await trace C(ancel), S(ave), Q(uit)\nawait input\nkey q\n")
        self.editor = run_editor(self.work, script, self.syx, wait=False)
        loaded = self.synth.wait_state(lambda s: s["edit"] == factory_tone(SUSTAINED_TONE)[7:66].hex(), 20,
                                       "the loaded tone in the edit buffer")
        self.assertEqual((loaded["voices"], loaded["level"]), (0, 0), "silence before the note")
        self.mark("loaded-seen")
        held = self.synth.wait_state(lambda s: s["voices"] >= 1 and s["level"] >= HEARD_LEVEL, 20,
                                     "the held note sounding")
        before = slot(held, MIXER_DCO1)
        self.mark("held-seen")
        moved = self.synth.wait_state(lambda s: slot(s, MIXER_DCO1) == min(127, before + 10), 20,
                                      "the slider's moves in the edit buffer")
        self.assertGreaterEqual(moved["voices"], 1, "the note went on sounding while the slider moved")
        self.assertGreaterEqual(moved["level"], HEARD_LEVEL, "and was heard")
        self.mark("moved-seen")
        ended = self.synth.wait_state(lambda s: s["voices"] == 0, 20, "the note ended on leaving the screen")
        silent = self.synth.wait_state(lambda s: s["level"] == 0, 20, "silence on the outputs")
        print("level held %.4f, while the slider moved %.4f, when the voices ended %.4f, then %.4f" %
              (held["level"], moved["level"], ended["level"], silent["level"]), file=sys.stderr)
        self.finish()

    def test_the_sound_check_takes_keys_at_once_and_a_second_click_restarts_it(self):
        # The press itself starts a check: the await comes before the release.
        # A slider step to undo and redo during the check: their messages are short,
        # so the trace comes as soon as the key was taken.
        script = ("await input\nkey e\nawait trace edit tone\nkey m\nkey Up\nawait input\nmove 250 200\n"
                  "press left\nawait trace sound check start\nrelease\nwait 300\nkey U\nawait trace undo\nkey Y\n"
                  "await trace redo\npress right\nawait trace sound check start\nrelease\n"
                  "await 30000 file restarted-seen\nkey Enter\nawait trace sound check end\nawait input\nkey q\n"
                  "await trace C(ancel), S(ave), Q(uit)\nawait input\nkey q\n")
        os.environ["JXP_TRACE_TIMES"] = "1"
        os.environ["JXP_SCRIPT_KEY_TIMES"] = "1"
        try:
            self.editor = run_editor(self.work, script, self.syx, wait=False)
        finally:
            del os.environ["JXP_TRACE_TIMES"], os.environ["JXP_SCRIPT_KEY_TIMES"]
        try:
            wait_for(lambda: len(times_of(self.log(), "sound check start")) == 2, 30, "the second sound check")
        except AssertionError:
            print(self.log()[-2000:], file=sys.stderr)
            raise
        self.synth.wait_state(lambda s: s["voices"] >= 1, 20, "the second check sounding")
        self.mark("restarted-seen")
        self.finish()
        log = self.log()
        keys = times_of(log, "key")
        undo, redo = times_of(log, "undo %d" % MIXER_DCO1), times_of(log, "redo %d" % MIXER_DCO1)
        # Keys: e, m, Up, U, Y, Enter, q, q.
        self.assertEqual((len(keys), len(undo), len(redo)), (8, 1, 1), log[-2000:])
        for key, acted in ((keys[3], undo[0]), (keys[4], redo[0])):
            print("key to effect during the sound check: %.1f ms" % ((acted - key) / 1000.0), file=sys.stderr)
            self.assertLess(acted - key, KEY_LIMIT_US)
        starts, ends = times_of(log, "sound check start"), times_of(log, "sound check end")
        self.assertEqual(len(ends), 2, log[-2000:])
        self.assertTrue(starts[0] < undo[0] < redo[0] < ends[0] <= starts[1] < ends[1],
                        "the keys acted during the first check, which the second click ended")
        self.assertLess(ends[1] - starts[1], 4200000, "Enter ended the second check early")
        self.synth.wait_state(lambda s: s["voices"] == 0, 20, "no note after the screen")


if __name__ == "__main__":
    vjx8p_live.main()
