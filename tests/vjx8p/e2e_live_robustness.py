"""vjx8p live on a private JACK server, against bad input and a server that goes
away: malformed messages are counted and change nothing, a bank file of the
wrong size is refused, the memory outlives the server and is written only when
asked; started before its server, it waits for it and makes its ports when it comes; idle it takes next to no CPU; its console keys send a tone as the
instrument's tone buttons do."""
import os
import pty
import select
import shutil
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import vjx8p_live  # noqa: E402
from vjx8p_live import (FACTORY_BANK, JackServer, VJX8P, Vjx8p, factory_bank, factory_tone, ports,  # noqa: E402
                        temp_dir, wait_for)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def vjx8p_pid(wrapper):
    """The pid of vjx8p itself under its `timeout`."""
    r = subprocess.run(["pgrep", "-P", str(wrapper.pid)], capture_output=True, text=True)
    return int(r.stdout.split()[0])


class Sender:
    """A JACK MIDI client whose port is connected to vjx8p:in."""

    def __init__(self):
        import rtmidi
        self.out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="sender")
        self.out.open_virtual_port("out")
        wait_for(lambda: "sender:out" in ports(), 10, "sender:out")
        subprocess.run(["timeout", "10", "jack_connect", "sender:out", "vjx8p:in"], check=True)

    def send(self, *messages):
        for m in messages:
            self.out.send_message(list(m))
            time.sleep(0.01)

    def close(self):
        self.out.close_port()
        del self.out


WRITE_TO_TONE_7 = bytes([0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, 0x06, 0x02, 0xF7])


class Live(unittest.TestCase):
    def setUp(self):
        self.work = temp_dir("vjx8p-live-")
        self.jack = JackServer(self.work)
        self.server = self.jack.start()
        self.synth = None

    def tearDown(self):
        if self.synth:
            self.synth.stop()
        self.jack.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_bank_file_of_the_wrong_size_is_refused(self):
        bank = os.path.join(self.work, "short.syx")
        with open(bank, "wb") as f:
            f.write(factory_bank()[:-78])
        r = subprocess.run(["timeout", "20", VJX8P, "--bank", bank, "--no-audio-connect"], capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 1)
        self.assertIn("bank file %s has 2418 bytes, a bank file has 2496" % bank, r.stderr)
        self.assertEqual(os.path.getsize(bank), 2418)

    def test_script_commands_and_a_bad_script(self):
        script = os.path.join(self.work, "start.txt")
        state = os.path.join(self.work, "state.json")
        with open(script, "w") as f:
            f.write("# set up as for a test\nchannel 5\nsysex off\nwait 200\ntone 20\ndump %s\nquit\n" % state)
        r = subprocess.run(["timeout", "20", VJX8P, "--bank", FACTORY_BANK, "--no-audio-connect", "--script", script],
                           capture_output=True, text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 0, r.stderr)
        import json
        with open(state) as f:
            s = json.load(f)
        self.assertEqual((s["channel"], s["sysex"], s["tone"], s["edit"]), (5, False, 20, factory_tone(20)[7:66].hex()))
        with open(script, "w") as f:
            f.write("tone 33\n")
        r = subprocess.run(["timeout", "20", VJX8P, "--no-audio-connect", "--script", script], capture_output=True,
                           text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 1)
        self.assertIn("not a command: tone 33", r.stderr)

    def test_malformed_messages_and_a_server_that_goes_away(self):
        bank = os.path.join(self.work, "bank.syx")
        shutil.copy(FACTORY_BANK, bank)
        synth = self.synth = Vjx8p(self.work, ["--bank", bank])
        sender = Sender()
        tone = bytearray(factory_tone(9))
        short = tone[:40] + b"\xF7"
        foreign = bytes([0xF0, 0x43]) + tone[2:]
        bad_number = bytes([0xF0, 0x41, 0x36, 0x00, 0x21, 0x20, 0x01, 0x22, 0x10, 0x40, 0x01, 0xF7])
        sender.send(short, bad_number, foreign, tone, WRITE_TO_TONE_7)
        state = synth.wait_state(lambda s: s["counters"]["writes"] >= 1, 10, "the write request")
        self.assertEqual(state["counters"]["malformed"], 2)
        self.assertEqual(state["counters"]["ignored"], 1)
        self.assertEqual(state["memory"][6], tone[7:66].hex())
        sender.close()

        # The server goes away: a message, vjx8p goes on with its memory.
        self.jack.stop()
        wait_for(lambda: "JACK server went away" in synth.log_text(), 10, "the message")
        self.assertIsNone(synth.process.poll())
        self.assertEqual(synth.state()["memory"][6], tone[7:66].hex())
        with open(bank, "rb") as f:
            self.assertEqual(f.read(), factory_bank(), "the bank file is written only when asked")
        synth.command("save")
        wait_for(lambda: "memory written to " + bank in synth.log_text(), 5, "the save")
        with open(bank, "rb") as f:
            saved = f.read()
        expected = bytearray(factory_bank())
        expected[78 * 6 + 7:78 * 6 + 66] = tone[7:66]
        self.assertEqual(saved, bytes(expected))
        self.assertEqual([n for n in os.listdir(self.work) if ".tmp" in n], [])

        # The server comes back under its name: vjx8p's ports are there again.
        os.environ.pop("JACK_DEFAULT_SERVER", None)
        self.assertEqual(self.jack.start([self.server] * 10), self.server)
        wait_for(lambda: "vjx8p:in" in ports(), 15, "vjx8p's ports on the new server")
        # The ports are up a moment before vjx8p says so.
        wait_for(lambda: "JACK server back" in synth.log_text(), 10, "vjx8p's word that the server is back")

    def test_started_before_its_server_waits_for_it(self):
        self.jack.stop()
        log_path = os.path.join(self.work, "early.log")
        with open(log_path, "w") as log:
            early = subprocess.Popen(["timeout", "120", VJX8P, "--no-audio-connect"], stdin=subprocess.PIPE,
                                     stdout=log, stderr=subprocess.STDOUT, text=True)
        try:
            wait_for(lambda: "no JACK server yet; waiting for one" in open(log_path).read(), 10, "the waiting line")
            self.assertIsNone(early.poll(), "it waits instead of ending")
            os.environ.pop("JACK_DEFAULT_SERVER", None)
            self.assertEqual(self.jack.start([self.server] * 10), self.server)
            wait_for(lambda: {"vjx8p:in", "vjx8p:out"} <= set(ports()), 15, "vjx8p's ports on the server")
            self.assertIn("JACK server there; ports vjx8p:in", open(log_path).read())
        finally:
            early.stdin.write("quit\n")
            early.stdin.close()
            early.wait(10)
        self.assertEqual(early.returncode, 0)

    def test_idle_cpu_below_one_percent(self):
        synth = self.synth = Vjx8p(self.work, ["--bank", FACTORY_BANK])
        sender = Sender()
        sender.send([0x90, 60, 100], [0x80, 60, 0])     # a note that has ended
        time.sleep(1.0)
        pid = vjx8p_pid(synth.process)
        before, start = cpu_seconds(pid), time.time()
        time.sleep(5.0)
        share = (cpu_seconds(pid) - before) / (time.time() - start)
        print("idle CPU: %.2f%% of a core" % (100 * share))
        self.assertLess(share, 0.01)
        sender.close()

    def test_console_keys_press_tone_buttons(self):
        dump = subprocess.Popen(["timeout", "60", "stdbuf", "-oL", "jack_midi_dump", "listener"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        try:
            wait_for(lambda: "listener:input" in ports(), 10, "jack_midi_dump")
            master, slave = pty.openpty()
            p = subprocess.Popen(["timeout", "60", VJX8P, "--bank", FACTORY_BANK, "--no-audio-connect",
                                  "--connect-out", "listener:input"], stdin=slave, stdout=slave, stderr=slave)
            os.close(slave)
            screen = b""

            def shown(text):
                nonlocal screen
                try:
                    while select.select([master], [], [], 0.05)[0]:
                        screen += os.read(master, 65536)
                except OSError:   # the program has ended and closed the terminal
                    pass
                return text in screen
            wait_for(lambda: shown(b"TONE A1"), 10, "the console screen")
            os.write(master, b"b")          # bank B: tone B1, number 9
            wait_for(lambda: shown(b"TONE B1"), 5, "tone B1")
            os.write(master, b"3")          # tone B3, number 11
            wait_for(lambda: shown(b'"' + factory_tone(11)[7:17] + b'"'), 5, "tone 11's name")
            os.write(master, b"x")          # SYSTEM EXCLUSIVE off: the button sends its program change only
            wait_for(lambda: shown(b"SYSTEM EXCLUSIVE OFF"), 5, "the switch")
            os.write(master, b"4")
            wait_for(lambda: shown(b'"' + factory_tone(12)[7:17] + b'"'), 5, "tone 12's name")
            os.write(master, b"q")
            self.assertEqual(p.wait(10), 0)
            shown(b"")
            self.assertTrue(screen.endswith(b"\x1b[?25h\n") or screen.endswith(b"\x1b[?25h\r\n"), screen[-40:])
            os.close(master)
        finally:
            time.sleep(0.3)
            dump.terminate()
            out = dump.communicate(timeout=10)[0]
        events = [line.split(":", 1)[1].split() for line in out.strip().split("\n") if ":" in line]
        got = [bytes(int(b, 16) for b in e if len(b) == 2 and all(c in "0123456789abcdef" for c in b)) for e in events]
        self.assertEqual(got, [bytes([0xC0, 8]), factory_tone(9), bytes([0xC0, 10]), factory_tone(11), bytes([0xC0, 11])])


if __name__ == "__main__":
    vjx8p_live.main()
