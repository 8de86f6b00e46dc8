"""vjx8p live on a private JACK server, as safe as the editor with its files and
input, its audio never waiting for its console, and its notes played from the
computer keyboard."""
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import vjx8p_live  # noqa: E402
from vjx8p_live import FACTORY_BANK, JackServer, VJX8P, Vjx8p, factory_bank, ports, temp_dir, wait_for  # noqa: E402


def child_pid(wrapper):
    """The pid of vjx8p itself under its `timeout`."""
    r = subprocess.run(["pgrep", "-P", str(wrapper.pid)], capture_output=True, text=True)
    return int(r.stdout.split()[0])


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def bank_naming_tone_1_only():
    """The factory bank with every write request naming tone 1."""
    bank = bytearray(factory_bank())
    for n in range(32):
        bank[78 * n + 75] = 0
    return bytes(bank)


class Console:
    """vjx8p on a terminal of its own (a pty), its screen read as it comes."""

    def __init__(self, args):
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen(["timeout", "60", VJX8P, "--no-audio-connect", *args], stdin=slave, stdout=slave,
                                        stderr=slave)
        os.close(slave)
        self.screen = b""

    def shown(self, text):
        try:
            while select.select([self.master], [], [], 0.05)[0]:
                self.screen += os.read(self.master, 65536)
        except OSError:   # the program has ended and closed the terminal
            pass
        return text in self.screen[-3000:]

    def wait_shown(self, text, what):
        wait_for(lambda: self.shown(text), 10, what)
        self.screen = self.screen[-3000:]

    def key(self, keys):
        self.screen = b""
        os.write(self.master, keys)

    def quit(self):
        os.write(self.master, b"q")
        code = self.process.wait(10)
        os.close(self.master)
        return code


class Safety(unittest.TestCase):
    def setUp(self):
        self.work = temp_dir("vjx8p-safety-")
        self.jack = JackServer(self.work)
        self.jack.start()
        self.synth = None

    def tearDown(self):
        if self.synth:
            self.synth.stop()
        self.jack.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def run_script(self, args, script, stdin=subprocess.DEVNULL, shell_prefix=None):
        path = os.path.join(self.work, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        command = ["timeout", "30", VJX8P, "--no-audio-connect", "--script", path, *args]
        if shell_prefix:
            command = ["bash", "-c", shell_prefix + ' "$@"', "bash", *command]
        return subprocess.run(command, capture_output=True, text=True, errors="replace", stdin=stdin)

    def test_closed_standard_input_is_not_read_as_commands(self):
        state = os.path.join(self.work, "state.json")
        # <&- closes fd 0 for vjx8p alone: JACK's shared memory would take it.
        r = self.run_script([], "wait 1500\ndump %s\nquit\n" % state, shell_prefix="exec 0<&-; exec")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("not a command", r.stderr)
        self.assertNotIn("too many words", r.stderr)
        with open(state) as f:
            self.assertEqual(json.load(f)["counters"]["received"], 0)

    def test_a_line_without_its_end_is_dropped_and_memory_stays_bounded(self):
        synth = self.synth = Vjx8p(self.work, ["--bank", FACTORY_BANK])
        pid = child_pid(synth.process)
        before = rss_kb(pid)
        chunk = "x" * (1 << 20)
        for _ in range(200):     # 200 MB without a newline
            synth.process.stdin.write(chunk)
        synth.process.stdin.flush()
        grown = rss_kb(pid) - before
        print("RSS after a 200 MB line: %+d kB" % grown)
        self.assertLess(grown, 4096)
        wait_for(lambda: "a line of standard input longer than 4096 bytes was dropped" in synth.log_text(), 10, "the message")
        self.assertEqual(synth.log_text().count("was dropped"), 1, "one message for the line")
        synth.command("")         # the end of the long line: the next line is a command again
        synth.command("tone 5")
        self.assertEqual(synth.state()["tone"], 5)

    def test_bank_naming_a_tone_twice_opens_is_written_and_opens_again(self):
        bank = os.path.join(self.work, "bank.syx")
        with open(bank, "wb") as f:
            f.write(bank_naming_tone_1_only())
        state = os.path.join(self.work, "state.json")
        r = self.run_script(["--bank", bank], "save\ndump %s\nquit\n" % state)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("bank file %s: tone numbers given more than once: 1 (the first kept); tones no entry gives: 2-32 "
                      "(cleared)." % bank, r.stderr)
        with open(state) as f:
            memory = json.load(f)["memory"]
        self.assertEqual(memory[0], factory_bank()[7:66].hex())
        cleared = memory[1]
        self.assertEqual(memory[1:], [cleared] * 31)
        self.assertEqual(bytes.fromhex(cleared)[:10], b" " * 10)
        # Its own file opens again without a word.
        r = self.run_script(["--bank", bank], "quit\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("bank file", r.stderr)
        self.assertEqual([n for n in os.listdir(self.work) if "tmp" in n], [])

    def test_banks_that_are_no_regular_files_or_not_there_yet(self):
        fifo = os.path.join(self.work, "fifo.syx")
        os.mkfifo(fifo)
        for bank, said in ((fifo, "bank file: %s is not a regular file" % fifo),
                           (self.work, "bank file: %s is a folder" % self.work)):
            start = time.time()
            r = subprocess.run(["timeout", "20", VJX8P, "--bank", bank, "--no-audio-connect"], capture_output=True,
                               text=True, stdin=subprocess.DEVNULL)
            self.assertEqual((r.returncode, r.stderr.strip()), (1, "vjx8p: " + said))
            self.assertLess(time.time() - start, 5)
        new = os.path.join(self.work, "new.syx")
        r = self.run_script(["--bank", new], "quit\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("bank file %s does not exist yet: a new file will be made at the first w" % new, r.stderr)
        self.assertFalse(os.path.exists(new))

    def test_saving_over_a_link_keeps_the_link(self):
        os.mkdir(os.path.join(self.work, "banks"))
        target = os.path.join(self.work, "banks", "mine.syx")
        shutil.copy(FACTORY_BANK, target)
        link = os.path.join(self.work, "bank.syx")
        os.symlink("banks/mine.syx", link)
        r = self.run_script(["--bank", link], "tone 3\nchannel 2\nsave\nquit\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.islink(link))
        with open(target, "rb") as f:
            saved = f.read()
        self.assertEqual(saved[3], 1, "written on channel 2 into the link's target")

    def test_audio_never_late_under_a_console_flood(self):
        synth = self.synth = Vjx8p(self.work, ["--bank", FACTORY_BANK, "--hold", "60"])
        # The console side kept busy: state dumps, tone buttons and notes as fast as they come.
        # A dump waits for the period that takes the actions before it; the others never wait.
        flood = "".join("dump\n" + "".join("tone %d\nnote %d 5\nchannel +\n" % (1 + n % 32, 40 + n % 40) for n in range(g * 25, g * 25 + 25))
                        for g in range(200))

        def xruns():
            with open(os.path.join(self.work, "jackd.log")) as f:
                return f.read().lower().count("xrun")

        # An XRun of the server while no callback of vjx8p ran late is the loaded
        # machine's (the server's own threads not scheduled in time, without real-time
        # priority), not the callback's: that flood is tried again, twice at most.
        for attempt in range(3):
            before, state = xruns(), synth.state()
            start, dumps = state["audio"], synth.log_text().count('"channel"')
            began = time.time()
            synth.process.stdin.write(flood)
            synth.process.stdin.flush()
            end = synth.wait_state(lambda s: s["audio"]["periods"] > start["periods"] + 50, 60, "periods after the flood")
            wait_for(lambda: synth.log_text().count('"channel"') >= dumps + 200, 60, "every dump of the flood")
            end = synth.state()
            audio = end["audio"]
            print("flood of 15200 commands in %.1f s: %d periods, %d late, longest %d us" %
                  (time.time() - began, audio["periods"] - start["periods"], audio["late"] - start["late"],
                   audio["longestMicros"]))
            self.assertEqual(audio["late"], 0)
            self.assertEqual(end["channel"], (state["channel"] - 1 + 5000) % 16 + 1, "every command taken, in order")
            if xruns() == before:
                break
            self.assertLess(attempt, 2, "XRuns of the server in every flood")
            print("retry: XRuns of the server while no callback was late")


class Notes(unittest.TestCase):
    def setUp(self):
        self.work = temp_dir("vjx8p-notes-")
        self.jack = JackServer(self.work)
        self.jack.start()

    def tearDown(self):
        self.jack.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_console_keys_play_and_hold_notes(self):
        console = Console(["--bank", FACTORY_BANK])
        console.wait_shown(b"KEYS FROM C4   HELD -", "the console screen")
        self.assertIn(b"f g h j k l ; ' notes C..C  t y i o p sharps  [ ] octave  space hold", console.screen)
        self.assertIn(b"LEVEL -inf dB", console.screen, "silence before a note")
        console.key(b"k")                          # G4, for a moment
        console.wait_shown(b"VOICES 1/6", "the note sounding")
        wait_for(lambda: console.shown(b"") and re.search(rb"LEVEL +-\d+ dB", console.screen), 10, "the note's level")
        console.wait_shown(b"VOICES 0/6", "the note ended")
        console.key(b"]")
        console.wait_shown(b"KEYS FROM C5", "an octave up")
        console.key(b"ft h")                      # C5, C#5, then Space holds C#5... and E5 plays over it
        console.wait_shown(b"HELD C#5", "the held note")
        console.wait_shown(b"VOICES 1/6", "the other notes ended, the held one sounding")
        time.sleep(0.6)                            # longer than a key's note: the held one sounds on
        console.shown(b"")
        self.assertNotIn(b"VOICES 0/6", console.screen)
        console.key(b" ")
        console.wait_shown(b"HELD -", "the note released")
        console.wait_shown(b"VOICES 0/6", "silence")
        console.wait_shown(b"LEVEL -inf dB", "silence on the outputs")
        self.assertEqual(console.quit(), 0)

    def test_hold_from_the_start_and_by_command(self):
        synth = Vjx8p(self.work, ["--bank", FACTORY_BANK, "--hold", "60"])
        try:
            s = synth.state()
            self.assertEqual((s["voices"], s["held"]), (1, 60))
            synth.command("hold 64")
            synth.wait_state(lambda s: s["held"] == 64 and s["voices"] == 1, 10, "the new held note alone")
            synth.command("hold off")
            synth.wait_state(lambda s: s["held"] == -1 and s["voices"] == 0, 10, "the release")
        finally:
            synth.stop()


if __name__ == "__main__":
    vjx8p_live.main()
