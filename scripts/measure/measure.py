#!/usr/bin/python3
"""Figures of the programs at rest and of edit latency, measured from outside.

    scripts/measure/measure.py BUILD_DIR [idle|latency|startup|syxdump|all]...

Use a Release build (cmake -DCMAKE_BUILD_TYPE=Release). Each figure runs the real
program: the editor in a real window under a private Xvfb (-displayfd), driven by
XTEST key events, or headless; JACK figures on a private JACK server (dummy
driver). CPU comes from /proc/PID/stat over 10 s (MEASURE_SECONDS), wake-ups from
the context switches of all the program's threads. Key latency runs from the XTEST
key event (in a window) or from the moment a script types the key (headless,
JXP_SCRIPT_KEY_TIMES) to the message's arrival at a python3-rtmidi JACK input. These are
benchmarks: they print figures and fail only when something could not run.
Every external call is bounded by a time limit; everything started is stopped.
"""
import ctypes
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SECONDS = float(os.environ.get('MEASURE_SECONDS', '10'))
TICKS = os.sysconf('SC_CLK_TCK')
started = []   # processes to stop at the end, newest last
scratch = tempfile.mkdtemp(prefix='timbrix-measure.')


_xserver = []


def xserver_once():
    """One X server for every windowed figure."""
    if not _xserver:
        _xserver.append(Xserver())
    return _xserver[0]


def stop_all():
    for proc in reversed(started):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(3)
    started.clear()


def spawn(args, **kw):
    proc = subprocess.Popen(args, **kw)
    started.append(proc)
    return proc


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(5)
    if proc in started:
        started.remove(proc)


def run(args, seconds=10, **kw):
    return subprocess.run(['timeout', str(seconds)] + args, capture_output=True, text=True, **kw)


# --- the X server ----------------------------------------------------------

class Xserver:
    def __init__(self):
        self.xlib = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        # A display number whose lock file is free here may still answer for a server
        # of another mount namespace: such a server is kept (its number stays taken)
        # and the next one tried.
        for _ in range(8):
            read, write = os.pipe()
            self.proc = spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            ready, _, _ = select.select([read], [], [], 10)
            if not ready:
                sys.exit('Xvfb did not start')
            self.display = ':' + os.read(read, 64).decode().strip()
            os.close(read)
            self.dpy = self.xlib.XOpenDisplay(self.display.encode())
            if self.dpy:
                return
        sys.exit('no X display of our own could be opened')

    def env(self):
        return {'DISPLAY': self.display}

    def find_window(self, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            r = run(['xdotool', 'search', '--name', '^TIMBRIX$'], 5, env=dict(os.environ, DISPLAY=self.display))
            if r.stdout.strip():
                win = r.stdout.split()[0]
                run(['xdotool', 'windowfocus', '--sync', win], 5, env=dict(os.environ, DISPLAY=self.display))
                return win
            time.sleep(0.05)
        sys.exit('no TIMBRIX window')

    def key(self, name):
        code = self.xlib.XKeysymToKeycode(self.dpy, self.xlib.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.xlib.XFlush(self.dpy)


# --- the JACK server -------------------------------------------------------

def start_jack():
    """A dummy-driver server under a name of a small private pool (as the tests do)."""
    os.environ['JACK_NO_START_SERVER'] = '1'
    for slot in range(1, 7):
        name = 'timbrix-measure-%d' % slot
        env = dict(os.environ, JACK_DEFAULT_SERVER=name, JACK_NO_AUDIO_RESERVATION='1')
        proc = spawn(['jackd', '-n', name, '--no-realtime', '-d', 'dummy', '-r', '48000', '-p', '128'],
                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if proc.poll() is not None:
                break
            if run(['jack_lsp'], 5, env=env).returncode == 0:
                time.sleep(0.3)
                if proc.poll() is None:
                    os.environ['JACK_DEFAULT_SERVER'] = name
                    return proc
            time.sleep(0.1)
        stop(proc)
    sys.exit('no JACK server could be started')


def jack_ports():
    return run(['jack_lsp'], 5).stdout.split('\n')


def wait_port(fragment, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for port in jack_ports():
            if fragment in port:
                return port.strip()
        time.sleep(0.05)
    sys.exit('no JACK port ' + fragment)


# --- the programs ----------------------------------------------------------

def cpu_ticks(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])   # utime, stime


def switches(pid):
    total = 0
    for task in os.listdir('/proc/%d/task' % pid):
        try:
            with open('/proc/%d/task/%s/status' % (pid, task)) as f:
                for line in f:
                    if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def at_rest(pid):
    """Percent of a core and wake-ups a second over the measuring span."""
    c0, s0, t0 = cpu_ticks(pid), switches(pid), time.monotonic()
    time.sleep(SECONDS)
    c1, s1, t1 = cpu_ticks(pid), switches(pid), time.monotonic()
    return 100.0 * (c1 - c0) / TICKS / (t1 - t0), (s1 - s0) / (t1 - t0)


class Editor:
    """timbrix in a scratch folder, its trace on a pipe."""

    def __init__(self, build, machine, xserver=None, script=None, extra_env=None):
        self.work = tempfile.mkdtemp(dir=scratch)
        env = dict(os.environ, JXP_TRACE='1', JXP_SCALE='1', JXP_MACHINE=machine, **(extra_env or {}))
        env.pop('JXP_CLOCK', None)
        if xserver:
            env.update(xserver.env())
            env.pop('JXP_VIDEO', None)
        else:
            env['JXP_VIDEO'] = 'headless'
        if script:
            path = os.path.join(self.work, 'script.txt')
            with open(path, 'w') as f:
                f.write(script)
            env['JXP_SCRIPT'] = path
            env['JXP_SCRIPT_IDLE_EXIT'] = '600000'
        self.start = time.monotonic()
        self.proc = spawn([os.path.join(build, 'timbrix')], cwd=self.work, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.lines = b''

    def wait_trace(self, text, seconds=15):
        deadline = time.monotonic() + seconds
        fd = self.proc.stderr.fileno()
        while text.encode() not in self.lines:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                sys.exit('timbrix: no "%s" in %r' % (text, self.lines[-400:]))
            chunk = os.read(fd, 4096)
            if not chunk:
                sys.exit('timbrix ended: %r' % self.lines[-400:])
            self.lines += chunk
        return time.monotonic()

    def end(self):
        stop(self.proc)


# Screens: the key that opens them from the main menu.
SCREENS = [('main menu', None), ('Edit Tone', 'e'), ('Load Tone', 'l')]


def idle_figures(build, rows):
    for windowed in (False, True):
        for with_jack in (False, True):
            xserver = xserver_once() if windowed else None
            jack = start_jack() if with_jack else None
            machine = 'mpu401 midi=jack:virtual' if with_jack else 'mpu401 midi=none'
            if with_jack and not windowed:
                peer = spawn(['jack_midi_dump', 'measure-peer'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_port('measure-peer:input')
                cpu, wakes = at_rest(peer.pid)
                stop(peer)
                rows.append(('idle CPU of the peer jack_midi_dump', '%.2f %% (%d wake-ups/s)' % (cpu, wakes)))
                print(rows[-1], flush=True)
            for screen, key in SCREENS:
                script = None if windowed or not key else 'wait 1500\nkey %s\n' % key
                editor = Editor(build, machine, xserver, script)
                editor.wait_trace('main menu ready')
                if key and windowed:
                    xserver.find_window()
                    time.sleep(0.5)
                    xserver.key(key)
                time.sleep(2.5)
                cpu, wakes = at_rest(editor.proc.pid)
                editor.end()
                where = ('window' if windowed else 'headless') + (', JACK ports' if with_jack else '')
                rows.append(('idle CPU %s, %s' % (screen, where), '%.2f %% (%d wake-ups/s)' % (cpu, wakes)))
                print(rows[-1], flush=True)
            if jack:
                stop(jack)


def startup_figures(build, rows):
    pauses = 0.7
    for windowed in (False, True):
        for with_jack in (False, True):
            xserver = xserver_once() if windowed else None
            jack = start_jack() if with_jack else None
            machine = 'mpu401 midi=jack:virtual' if with_jack else 'mpu401 midi=none'
            times = []
            for _ in range(5):
                editor = Editor(build, machine, xserver)
                times.append(editor.wait_trace('main menu ready') - editor.start)
                editor.end()
            where = ('window' if windowed else 'headless') + (', JACK' if with_jack else '')
            rows.append(('start-up to main menu, %s' % where,
                         'median +%.0f ms beyond %d ms of pauses' % ((statistics.median(times) - pauses) * 1000,
                                                                    pauses * 1000)))
            print(rows[-1], flush=True)
            if jack:
                stop(jack)


def latency_row(rows, where, named, kind, delays):
    delays = sorted(delays)
    p90 = delays[int(len(delays) * 0.9) - 1]
    rows.append(('key -> message, %s, %s port, %s' % (where, 'named' if named else 'virtual', kind),
                 'median %.1f ms, p90 %.1f ms' % (statistics.median(delays), p90)))
    print(rows[-1], flush=True)


def latency_figures(build, rows):
    import rtmidi
    jack = start_jack()
    xserver = xserver_once()
    arrivals = []
    listener = rtmidi.MidiIn(rtapi=rtmidi.API_UNIX_JACK, name='measure-in')
    listener.ignore_types(sysex=False)
    listener.set_callback(lambda message, data: arrivals.append((time.monotonic(), message[0][0])))
    listener.open_virtual_port('in')
    wait_port('measure-in:in')
    for named in (False, True):
        machine = 'mpu401 midi="jack:measure-in:in|"' if named else 'mpu401 midi=jack:virtual'
        editor = Editor(build, machine, xserver)
        editor.wait_trace('main menu ready')
        if not named:
            out = wait_port('TIMBRIX:out')
            run(['jack_connect', out, 'measure-in:in'], 5)
        xserver.find_window()
        time.sleep(0.5)
        xserver.key('e')
        time.sleep(1.5)
        for kind, gap, count in (('quick edits', 0.12, 60), ('single edits', 1.0, 12)):
            delays = []
            for i in range(count):
                del arrivals[:]
                sent = time.monotonic()
                xserver.key('Up' if i % 2 == 0 else 'Down')
                deadline = sent + 0.5
                while not any(b == 0xF0 for _, b in arrivals) and time.monotonic() < deadline:
                    time.sleep(0.0002)
                got = [t for t, b in arrivals if b == 0xF0]
                if got:
                    delays.append((got[0] - sent) * 1000)
                time.sleep(gap)
            if len(delays) < count // 2:
                sys.exit('latency: only %d of %d edits arrived' % (len(delays), count))
            latency_row(rows, 'window', named, kind, delays)
        editor.end()
    # Headless the keys come from a script; the editor writes the moment it types
    # each (the host's steady clock, as time.monotonic reads it).
    for named in (False, True):
        machine = 'mpu401 midi="jack:measure-in:in|"' if named else 'mpu401 midi=jack:virtual'
        for kind, gap, count in (('quick edits', 120, 60), ('single edits', 1000, 12)):
            steps = ['wait 2500', 'key e', 'wait 2000']
            for i in range(count):
                steps += ['key %s' % ('Up' if i % 2 == 0 else 'Down'), 'wait %d' % gap]
            del arrivals[:]
            editor = Editor(build, machine, None, '\n'.join(steps + ['wait 500', 'key Esc', 'wait 300', 'key q']) + '\n',
                            {'JXP_SCRIPT_KEY_TIMES': '1'})
            editor.wait_trace('main menu ready')
            if not named:
                out = wait_port('TIMBRIX:out')
                run(['jack_connect', out, 'measure-in:in'], 5)
            keys = []
            deadline = time.monotonic() + 2.5 + 2 + count * gap / 1000 + 10
            fd = editor.proc.stderr.fileno()
            text = b''
            while len(keys) < count + 1 and time.monotonic() < deadline:
                if select.select([fd], [], [], 0.5)[0]:
                    chunk = os.read(fd, 4096)
                    if not chunk:
                        break
                    text += chunk
                    keys = [int(line.split()[3]) / 1e6 for line in text.split(b'\n') if line.startswith(b'script key at ')]
            time.sleep(0.6)
            editor.end()
            edits = sorted(t for t, b in arrivals if b == 0xF0)
            delays = []
            for k in keys[1:]:   # the first key opens Edit Tone
                after = [t for t in edits if t > k]
                if after and after[0] - k < 0.5:
                    delays.append((after[0] - k) * 1000)
            if len(delays) < count // 2:
                sys.exit('latency headless: only %d of %d edits arrived (%d keys typed, %d messages)\n%r' %
                         (len(delays), count, len(keys), len(edits), text[-600:]))
            latency_row(rows, 'headless', named, kind, delays)
    listener.close_port()
    del listener
    stop(jack)


def syxdump_figures(build, rows):
    kinds = [('MPU polled', 'mpu401 midi=none', -1), ('MPU Irq', 'mpu401 midi=none', 2),
             ('SB DSP 1.05 (polled)', 'sb dsp=1.05 midi=none', None), ('SB 2.01 polled', 'sb midi=none', -1),
             ('SB 2.01 Irq', 'sb midi=none', None), ('GUS polled', 'gus midi=none', -1),
             ('GUS Irq', 'gus midi=none', None)]
    for name, machine, irq in kinds:
        work = tempfile.mkdtemp(dir=scratch)
        program = os.path.join(work, 'syxdump')
        shutil.copy(os.path.join(build, 'syxdump'), program)
        env = dict(os.environ, JXP_MACHINE=machine)
        env.pop('JXP_CLOCK', None)
        run(['setsid', '-w', program], 10, cwd=work, env=env, stdin=subprocess.DEVNULL)
        ini = os.path.join(work, 'syxdump.ini')
        if irq is not None:
            with open(ini) as f:
                text = f.read().split('\n')
            text = ['Irq=%d\t\t\t;' % irq if line.startswith('Irq=') else line for line in text]
            with open(ini, 'w') as f:
                f.write('\n'.join(text))
        # A terminal of its own (setsid: no controlling terminal, no key ever comes).
        proc = spawn(['setsid', program, 'waiting'], cwd=work, env=env, stdin=subprocess.DEVNULL,
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        time.sleep(1.5)
        if proc.poll() is not None:
            sys.exit('syxdump %s ended: %s' % (name, proc.stdout.read()))
        cpu, wakes = at_rest(proc.pid)
        stop(proc)
        rows.append(('syxdump waiting, %s' % name, '%.2f %% (%d wake-ups/s)' % (cpu, wakes)))
        print(rows[-1], flush=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    wanted = sys.argv[2:] or ['all']
    rows = []
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        for name, figures in (('startup', startup_figures), ('idle', idle_figures),
                              ('syxdump', syxdump_figures), ('latency', latency_figures)):
            if name in wanted or 'all' in wanted:
                figures(build, rows)
    finally:
        stop_all()
        shutil.rmtree(scratch, ignore_errors=True)
    print('\n| What | Figure |\n|---|---|')
    for what, figure in rows:
        print('| %s | %s |' % (what, figure))


if __name__ == '__main__':
    main()
