// vjx8p on JACK: the console, the script and standard input drive the panel
// while the JACK process thread plays.
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include "vjx8p/bank_file.h"
#include "vjx8p/commands.h"
#include "vjx8p/console_screen.h"
#include "vjx8p/instrument.h"
#include "vjx8p/jack_host.h"
#include "vjx8p/options.h"
#include "vjx8p/raw_terminal.h"
#include "vjx8p/state_dump.h"

using Clock = std::chrono::steady_clock;

static const int idlePollMs = 100;
static const int redrawMs = 50;
static const int reconnectMs = 2000;      // after the server went away
static const int serverWaitMs = 250;      // while no server was ever there: a look is cheap

static volatile sig_atomic_t quitSignal = 0;
static void onSignal(int) { quitSignal = 1; }

struct Live {
  Instrument* instrument;
  const Options* options;
  std::mutex lock;
  JackHost host;
  bool jackRunning = false;
  bool screen = false;
  bool quit = false;
  std::string status;
  bool statusChanged = true;
};

static void tell(Live& live, const std::string& text) {
  live.status = text;
  live.statusChanged = true;
  if (!live.screen) std::fprintf(stderr, "vjx8p: %s\n", text.c_str());
}

// Replaces `path` by a complete new file holding `text`.
static bool writeWhole(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

static void save(Live& live, const std::string& given) {
  std::string path = given.empty() ? live.options->bank : given;
  if (path.empty()) {
    tell(live, "no bank file to write: start with --bank FILE or say save FILE");
    return;
  }
  ToneValues memory[memoryToneCount];
  int channel;
  {
    std::lock_guard<std::mutex> guard(live.lock);
    std::copy(live.instrument->state.memory, live.instrument->state.memory + memoryToneCount, memory);
    channel = live.instrument->state.channel;
  }
  std::string error;
  if (saveBankFile(path.c_str(), memory, channel, &error)) tell(live, "memory written to " + path);
  else tell(live, error + " (memory kept)");
}

static void dump(Live& live, const std::string& path) {
  std::string json;
  {
    std::lock_guard<std::mutex> guard(live.lock);
    json = stateJson(live.instrument->state);
  }
  if (path.empty()) {
    std::printf("%s\n", json.c_str());
    std::fflush(stdout);
  } else if (!writeWhole(path, json + "\n")) {
    tell(live, "cannot write " + path);
  }
}

static void run(Live& live, const Command& c) {
  Instrument& instrument = *live.instrument;
  switch (c.kind) {
    case commandNone: case commandWait: return;
    case commandQuit: live.quit = true; return;
    case commandSave: save(live, c.text); return;
    case commandDump: dump(live, c.text); return;
    case commandBad: tell(live, c.text); return;
    default: break;
  }
  std::lock_guard<std::mutex> guard(live.lock);
  Jx8pState& state = instrument.state;
  switch (c.kind) {
    case commandTone: instrumentPressTone(instrument, c.number - 1); break;
    case commandToneStep: instrumentPressTone(instrument, (state.currentTone + c.number + memoryToneCount) % memoryToneCount); break;
    case commandSysex: instrumentSetSystemExclusive(instrument, c.number == 2 ? !state.systemExclusive : c.number == 1); break;
    case commandChannel: instrumentSetChannel(instrument, c.number); break;
    case commandChannelStep: instrumentSetChannel(instrument, state.channel + c.number); break;
    default: break;
  }
}

static void connect(Live& live, bool first) {
  std::string error;
  const Options& o = *live.options;
  {
    // What a tone button sent while there was no server went nowhere, as over a loose cable.
    std::lock_guard<std::mutex> guard(live.lock);
    live.instrument->outgoingCount = 0;
  }
  live.jackRunning = openJackHost(live.host, o.name, o.midiOut, o.midiIn, o.audioConnect, &error);
  if (live.jackRunning && !error.empty()) tell(live, error);
  else if (live.jackRunning && !first) tell(live, "JACK server back; ports " + o.name + ":in, :out, :left, :right");
  else if (!live.jackRunning && !first) {
    live.status = "no JACK server yet: " + error + "; memory kept, trying again";   // said once, quietly
    live.statusChanged = true;
  }
}

static void redraw(Live& live) {
  ScreenFacts facts;
  {
    std::lock_guard<std::mutex> guard(live.lock);
    facts.state = live.instrument->state;
    facts.activeVoices = synthActiveVoices(live.instrument->synth);
  }
  facts.jackRunning = live.jackRunning;
  facts.client = live.options->name;
  facts.status = live.status;
  std::string text = consoleScreenText(facts);
  ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
  (void)ignored;
}

static bool loadScript(const std::string& path, std::deque<Command>& steps) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    Command c = parseCommandLine(line);
    if (c.kind == commandBad) {
      std::fprintf(stderr, "vjx8p: script %s: %s\n", path.c_str(), c.text.c_str());
      return false;
    }
    if (c.kind != commandNone) steps.push_back(c);
  }
  return true;
}

int runLive(Instrument& instrument, const Options& options) {
  Live live;
  live.instrument = &instrument;
  live.options = &options;
  live.host.instrument = &instrument;
  live.host.lock = &live.lock;
  live.host.client = nullptr;
  std::deque<Command> script;
  if (!options.script.empty() && !loadScript(options.script, script)) {
    std::fprintf(stderr, "vjx8p: cannot run script %s\n", options.script.c_str());
    return 1;
  }
  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  signal(SIGHUP, onSignal);
  signal(SIGPIPE, SIG_IGN);
  std::string error;
  live.jackRunning = openJackHost(live.host, options.name, options.midiOut, options.midiIn, options.audioConnect, &error);
  // Started before its server, it waits for one; any other failure ends it.
  bool waitingForServer = !live.jackRunning && live.host.noServer;
  if (!live.jackRunning && !waitingForServer) {
    std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
    return 1;
  }
  if (!error.empty() && !waitingForServer) std::fprintf(stderr, "vjx8p: %s\n", error.c_str());
  live.screen = isatty(STDOUT_FILENO) && enterRawTerminal();
  if (live.screen) std::fputs("\x1b[2J", stdout), std::fflush(stdout);
  if (waitingForServer)
    tell(live, "no JACK server yet; waiting for one, then ports " + options.name + ":in, :out, :left, :right");
  else
    tell(live, "ports " + options.name + ":in, " + options.name + ":out, " + options.name + ":left, " + options.name + ":right");

  bool readStdin = !live.screen;
  std::string pendingLine;
  Clock::time_point nextStep = Clock::now(), lastTry = Clock::now(), lastDraw = Clock::now() - std::chrono::seconds(1);
  uint32_t drawnChanges = ~0u, drawnReceived = ~0u;
  int drawnVoices = -1;
  while (!live.quit && !quitSignal) {
    if (live.host.serverGone) {
      closeJackHost(live.host);
      live.jackRunning = false;
      live.host.serverGone = false;
      lastTry = Clock::now();
      tell(live, "the JACK server went away (" + live.host.shutdownReason + "); memory kept, trying again every 2 s");
    }
    Clock::time_point now = Clock::now();
    if (!live.jackRunning && now - lastTry >= std::chrono::milliseconds(waitingForServer ? serverWaitMs : reconnectMs)) {
      lastTry = now;
      connect(live, waitingForServer);
      if (live.jackRunning && waitingForServer)
        tell(live, "JACK server there; ports " + options.name + ":in, " + options.name + ":out, " + options.name + ":left, " +
                       options.name + ":right");
      if (live.jackRunning) waitingForServer = false;
    }
    while (!script.empty() && Clock::now() >= nextStep) {
      Command c = script.front();
      script.pop_front();
      if (c.kind == commandWait) nextStep = Clock::now() + std::chrono::milliseconds(c.number);
      run(live, c);
    }
    int timeout = idlePollMs;
    if (!script.empty()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextStep - Clock::now()).count();
      timeout = static_cast<int>(left < 0 ? 0 : (left < idlePollMs ? left : idlePollMs));
    }
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    int ready = (readStdin || live.screen) ? poll(&fd, 1, timeout) : poll(nullptr, 0, timeout);
    if (ready > 0 && live.screen) {
      for (int key = readRawKey(); key >= 0; key = readRawKey()) {
        int current;
        {
          std::lock_guard<std::mutex> guard(live.lock);
          current = instrument.state.currentTone;
        }
        run(live, commandForKey(key, current));
      }
    } else if (ready > 0 && readStdin) {
      char buffer[512];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) {
        readStdin = false;   // end of input: go on playing until told to stop
      } else {
        pendingLine.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = pendingLine.find('\n')) != std::string::npos) {
          Command c = parseCommandLine(pendingLine.substr(0, end));
          pendingLine.erase(0, end + 1);
          run(live, c);
        }
      }
    }
    if (live.screen && Clock::now() - lastDraw >= std::chrono::milliseconds(redrawMs)) {
      uint32_t changes, received;
      int voices;
      {
        std::lock_guard<std::mutex> guard(live.lock);
        changes = instrument.state.toneChanges + instrument.state.memoryChanges;
        received = instrument.state.counters.received + instrument.state.counters.ignored + instrument.state.counters.malformed;
        voices = synthActiveVoices(instrument.synth);
      }
      if (changes != drawnChanges || received != drawnReceived || voices != drawnVoices || live.statusChanged) {
        redraw(live);
        drawnChanges = changes;
        drawnReceived = received;
        drawnVoices = voices;
        live.statusChanged = false;
        lastDraw = Clock::now();
      }
    }
  }
  closeJackHost(live.host);
  leaveRawTerminal();
  return 0;
}
