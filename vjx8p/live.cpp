// vjx8p on JACK: the console, the script and standard input drive the panel
// while the JACK process thread plays. They never share a lock: the console's
// actions and the state it shows go through vjx8p/handover.h.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>
#include "vjx8p/bank_file.h"
#include "vjx8p/commands.h"
#include "vjx8p/console_screen.h"
#include "vjx8p/handover.h"
#include "vjx8p/instrument.h"
#include "vjx8p/jack_host.h"
#include "vjx8p/options.h"
#include "vjx8p/raw_terminal.h"
#include "vjx8p/safe_file.h"
#include "vjx8p/state_dump.h"

using Clock = std::chrono::steady_clock;

// Bounds the sleep in runLive's loop, so that a lost server or a quit signal is noticed within
// about a tenth of a second.
static const int idlePollMs = 100;
static const int redrawMs = 50;
static const int reconnectMs = 2000;      // after the server went away
static const int serverWaitMs = 250;      // while no server was ever there: a look is cheap
static const int settleLimitMs = 2000;    // longest wait for the process thread to take the actions sent
static const size_t maxCommandLineLength = 4096;
static const size_t maxScriptBytes = 1 << 20;
static const int lowestOctaveBase = 12, highestOctaveBase = 108, middleC = 60, octave = 12;

static volatile sig_atomic_t quitSignal = 0;
// The handler sets a flag and nothing more; runLive's loop tests it, so closing JACK and restoring
// the terminal happen in ordinary code.
static void onSignal(int) { quitSignal = 1; }

struct SoundingNote {   // a note from a key, until its time is up
  int note;
  Clock::time_point off;
};

// What runLive's loop and its helpers share. jackRunning decides who may touch the instrument:
// while it is true the process thread takes the queued actions, otherwise this thread does. The
// three pointers are borrowed and must outlive the loop.
struct Live {
  Instrument* instrument;
  const Options* options;
  Handover* handover;
  JackHost host;
  bool jackRunning = false;
  bool screen = false;
  bool quit = false;
  std::string status;
  bool statusChanged = true;
  // Counts the actions that entered the queue; settle compares it with the view's actionsTaken.
  uint32_t actionsSent = 0;
  int octaveBase = middleC;   // the note of the console's lowest note key
  int lastNote = -1;          // the note last played from the console
  std::vector<SoundingNote> sounding;
};

static Handover handover;

// With a screen the text waits for the next redraw as the status line; printing it as well would
// break into the drawn screen.
static void tell(Live& live, const std::string& text) {
  live.status = text;
  live.statusChanged = true;
  if (!live.screen) std::fprintf(stderr, "vjx8p: %s\n", text.c_str());
}

// Without a JACK client the console is alone at the instrument and takes its own actions.
static void takeActionsHere(Live& live) {
  // While JACK runs the process thread plays this instrument; applying actions here too would have
  // two threads changing it without a lock.
  if (live.jackRunning) return;
  applyPanelActions(*live.handover, *live.instrument);
  publishView(*live.handover, *live.instrument);
}

// Waits until the process thread has taken every action sent, so that what is
// dumped or saved next holds them.
static void settle(Live& live) {
  Clock::time_point limit = Clock::now() + std::chrono::milliseconds(settleLimitMs);
  // Without JACK, act has already applied the actions. A lost server ends the wait early because
  // no process thread will take the rest, and the limit ends it when that thread stalls, so a
  // caller may go on with actions still queued.
  while (live.jackRunning && !live.host.serverGone && latestView(live.handover->views).actionsTaken != live.actionsSent &&
         Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Queues one action for whichever thread has the instrument, waiting once if the queue is full.
// Without JACK the action is applied before this returns.
static void act(Live& live, PanelActionKind kind, int number) {
  PanelAction action = {kind, number};
  if (!pushPanelAction(live.handover->queue, action)) {
    settle(live);   // a full queue: the process thread empties it within a period
    if (!pushPanelAction(live.handover->queue, action)) {
      tell(live, "too many actions at once; one dropped");
      return;
    }
  }
  // A dropped action must not be counted, or settle would wait its full limit for something that
  // was not sent.
  live.actionsSent++;
  takeActionsHere(live);
}

static const InstrumentView& view(Live& live) { return latestView(live.handover->views); }

// A path given with the command wins over --bank. The memory comes from the settled view, not from
// the instrument, which the process thread may be changing; a failed write leaves that memory as
// it was.
static void save(Live& live, const std::string& given) {
  std::string path = given.empty() ? live.options->bank : given;
  if (path.empty()) {
    tell(live, "no bank file to write: start with --bank FILE or say save FILE");
    return;
  }
  settle(live);
  const InstrumentView& v = view(live);
  std::string error;
  if (saveBankFile(path.c_str(), v.state.memory, v.state.channel, &error)) tell(live, "memory written to " + path);
  else tell(live, error + " (memory kept)");
}

// Hands stateJson the playing facts as further members, already in JSON form; a level of 0.5 is
// written as 0.5000.
static std::string liveStateJson(const InstrumentView& v) {
  char level[16];
  std::snprintf(level, sizeof level, "%.4f", static_cast<double>(v.level));
  std::string more = "\"voices\":" + std::to_string(v.activeVoices) + ",\"held\":" + std::to_string(v.heldNote) +
                     ",\"level\":" + level + ",\"audio\":{\"periods\":" + std::to_string(v.periods) +
                     ",\"late\":" + std::to_string(v.latePeriods) + ",\"longestMicros\":" + std::to_string(v.longestMicros) + "}";
  return stateJson(v.state, more);
}

// An empty path means standard output, flushed so that a program reading a pipe gets the line at
// once. A file goes through replaceFile, and success is silent.
static void dump(Live& live, const std::string& path) {
  settle(live);
  std::string json = liveStateJson(view(live)) + "\n";
  std::string error;
  if (path.empty()) {
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);
  } else if (!replaceFile(path.c_str(), json.data(), json.size(), &error)) {
    tell(live, error);
  }
}

// A note from the console: sounds until its time is up; a key repeated while
// its note sounds keeps it sounding.
static void playNote(Live& live, int note, int milliseconds) {
  // Notes counted up from a high octave base can pass the MIDI range: from 108, the offset 20
  // would be 128, and is ignored.
  if (note < 0 || note > 127) return;
  Clock::time_point off = Clock::now() + std::chrono::milliseconds(milliseconds);
  live.lastNote = note;
  for (SoundingNote& s : live.sounding) {
    if (s.note == note) {
      // Only the end time moves, so there is no second note-on and endNotes later sends a single
      // note-off.
      s.off = off;
      return;
    }
  }
  act(live, actionNoteOn, note);
  live.sounding.push_back({note, off});
}

// Sends the note-off for notes whose time is up. The loop in runLive wakes for the earliest of
// them, so this must run on each pass.
static void endNotes(Live& live) {
  Clock::time_point now = Clock::now();
  for (size_t i = 0; i < live.sounding.size();) {
    if (live.sounding[i].off <= now) {
      act(live, actionNoteOff, live.sounding[i].note);
      // The next note slides into this place, so the index stays where it is.
      live.sounding.erase(live.sounding.begin() + static_cast<long>(i));
    } else {
      i++;
    }
  }
}

// Carries out one command from the script, the keyboard or standard input. Changes to the
// instrument go through act; the octave, the last note and the quit flag belong to this thread and
// are set directly.
static void run(Live& live, const Command& c) {
  switch (c.kind) {
    // A wait has its effect in runLive's script loop, so one typed on standard input does nothing.
    case commandNone: case commandWait: return;
    case commandQuit: live.quit = true; return;
    case commandSave: save(live, c.text); return;
    case commandDump: dump(live, c.text); return;
    case commandBad: tell(live, c.text); return;
    // Commands number tones from 1 and the memory from 0: tone 1 is sent as 0.
    case commandTone: act(live, actionTone, c.number - 1); return;
    case commandToneStep: act(live, actionToneStep, c.number); return;
    case commandSysex: act(live, actionSysex, c.number); return;
    case commandChannel: act(live, actionChannel, c.number); return;
    case commandChannelStep: act(live, actionChannelStep, c.number); return;
    case commandNote: playNote(live, c.number, c.milliseconds); return;
    case commandKeyNote: playNote(live, live.octaveBase + c.number, consoleNoteMs); return;
    case commandHold:
      act(live, actionHold, c.number);
      // A negative number releases the hold and must not replace the note that the toggle brings
      // back.
      if (c.number >= 0) live.lastNote = c.number;
      return;
    case commandHoldToggle:
      // An earlier hold may still be in the queue; without settling, two quick toggles could both
      // see the old held note and do the same thing.
      settle(live);
      // A held note is released with -1. Otherwise the last note played is held, or the octave
      // base, 60 at the start, when there is none yet.
      act(live, actionHold, view(live).heldNote >= 0 ? -1 : (live.lastNote >= 0 ? live.lastNote : live.octaveBase));
      return;
    case commandOctave: {
      int base = live.octaveBase + c.number * octave;
      // A step past either end is ignored, not clamped: from 108, one octave up would be 120, so
      // the base stays 108.
      if (base >= lowestOctaveBase && base <= highestOctaveBase) live.octaveBase = base;
      live.statusChanged = true;
      return;
    }
  }
}

// One try at opening the JACK client. With first set, while no server has been seen yet, a failure
// stays silent and runLive announces the success itself.
static void connect(Live& live, bool first) {
  std::string error;
  const Options& o = *live.options;
  // What a tone button sent while there was no server went nowhere, as over a loose cable.
  live.instrument->outgoingCount = 0;
  live.jackRunning = openJackHost(live.host, o.name, o.midiOut, o.midiIn, o.audioConnect, &error);
  if (live.jackRunning && !error.empty()) tell(live, error);
  else if (live.jackRunning && !first) tell(live, "JACK server back; ports " + o.name + ":in, :out, :left, :right");
  else if (!live.jackRunning && !first) {
    // Set here and not through tell, which would print the line on standard error at each retry.
    live.status = "no JACK server yet: " + error + "; memory kept, trying again";   // said once, quietly
    live.statusChanged = true;
  }
}

// Copies the view and the console's own facts into one ScreenFacts and writes the finished text in
// a single call, past stdio's buffer.
static void redraw(Live& live) {
  ScreenFacts facts;
  const InstrumentView& v = view(live);
  facts.state = v.state;
  facts.activeVoices = v.activeVoices;
  facts.heldNote = v.heldNote;
  facts.level = v.level;
  facts.octaveBase = live.octaveBase;
  facts.jackRunning = live.jackRunning;
  facts.client = live.options->name;
  facts.status = live.status;
  std::string text = consoleScreenText(facts);
  ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
  (void)ignored;
}

// Parses the whole script before a step runs, so a bad or overlong line refuses it at the start
// and not halfway through a performance.
static bool loadScript(const std::string& path, std::deque<Command>& steps) {
  std::string content, error;
  if (!readRegularFile(path.c_str(), maxScriptBytes, content, &error)) {
    std::fprintf(stderr, "vjx8p: script %s\n", error.c_str());
    return false;
  }
  // readRegularFile reads up to one byte beyond its limit, so a larger size here means the file
  // was too long and has been cut.
  if (content.size() > maxScriptBytes) {
    std::fprintf(stderr, "vjx8p: script %s is larger than %zu bytes\n", path.c_str(), maxScriptBytes);
    return false;
  }
  size_t start = 0;
  // Blank lines are counted too, so the number in a message matches the one an editor shows.
  for (int number = 1; start < content.size(); number++) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    if (end - start > maxCommandLineLength) {
      std::fprintf(stderr, "vjx8p: script %s line %d is longer than %zu bytes\n", path.c_str(), number, maxCommandLineLength);
      return false;
    }
    Command c = parseCommandLine(content.substr(start, end - start));
    // Skips the newline. After a last line without one, start lands past the end and the loop
    // stops.
    start = end + 1;
    if (c.kind == commandBad) {
      std::fprintf(stderr, "vjx8p: script %s: %s\n", path.c_str(), c.text.c_str());
      return false;
    }
    if (c.kind != commandNone) steps.push_back(c);
  }
  return true;
}

// Commands come from standard input only when it is a terminal or a pipe: a
// file or device there (or /dev/null for a closed one) is no one typing.
static bool standardInputTakesCommands() {
  struct stat st;
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  // A terminal here still gives whole lines when standard output is redirected and no screen is
  // drawn; sockets count as pipes do.
  return isatty(STDIN_FILENO) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// Standard input's bytes into command lines; a line longer than
// maxCommandLineLength is dropped whole, with a message.
struct LineReader {
  std::string pending;
  bool dropping = false;
};

// Bytes arrive in arbitrary pieces: "sa" and then "ve\n" are joined in pending and run as one
// save. One piece may also hold several lines, which run in order.
static void takeInput(Live& live, LineReader& reader, const char* bytes, size_t length) {
  for (size_t i = 0; i < length;) {
    const char* newline = static_cast<const char*>(memchr(bytes + i, '\n', length - i));
    size_t end = newline ? static_cast<size_t>(newline - bytes) : length;
    if (!reader.dropping) reader.pending.append(bytes + i, end - i);
    // Tested after each piece and not at the newline, so pending cannot grow without bound when no
    // newline comes.
    if (!reader.dropping && reader.pending.size() > maxCommandLineLength) {
      reader.pending.clear();
      reader.dropping = true;
      tell(live, "a line of standard input longer than " + std::to_string(maxCommandLineLength) + " bytes was dropped");
    }
    if (!newline) break;
    if (!reader.dropping) run(live, parseCommandLine(reader.pending));
    reader.pending.clear();
    // The newline ends the overlong line, and the next one is read normally again.
    reader.dropping = false;
    i = end + 1;
  }
}

// Sets up the console and JACK, then loops until a quit command or a signal: handle a lost or
// returning server, run due script steps, end notes, sleep until something is due or typed,
// redraw. Returns 1 if the script or JACK cannot start, and 0 after a normal end.
int runLive(Instrument& instrument, const Options& options, const std::string& startNote) {
  Live live;
  live.instrument = &instrument;
  live.options = &options;
  live.handover = &handover;
  live.host.instrument = &instrument;
  live.host.handover = &handover;
  live.host.client = nullptr;
  // A note held from the command line is the one the hold toggle brings back after releasing it.
  live.lastNote = options.hold;
  // Gives the console a view to read before the process thread has published one.
  publishView(handover, instrument);
  std::deque<Command> script;
  // Checked before JACK is opened and the terminal changed, so a bad script ends the program with
  // neither to undo.
  if (!options.script.empty() && !loadScript(options.script, script)) {
    std::fprintf(stderr, "vjx8p: cannot run script %s\n", options.script.c_str());
    return 1;
  }
  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  signal(SIGHUP, onSignal);
  // A reader that closes its end of a pipe then makes a write fail instead of ending the program
  // and the sound with it.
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
  // The screen needs both ends: standard output to draw on and standard input to take keys from.
  live.screen = isatty(STDOUT_FILENO) && enterRawTerminal();
  // Flushed at once because redraw bypasses stdio; left in the buffer, the clearing could come out
  // after the first screen and wipe it.
  if (live.screen) std::fputs("\x1b[2J", stdout), std::fflush(stdout);
  if (waitingForServer)
    tell(live, "no JACK server yet; waiting for one, then ports " + options.name + ":in, :out, :left, :right");
  else
    tell(live, "ports " + options.name + ":in, " + options.name + ":out, " + options.name + ":left, " + options.name + ":right");
  if (!startNote.empty()) tell(live, startNote);

  bool readStdin = !live.screen && standardInputTakesCommands();
  LineReader reader;
  // lastDraw lies a second back so that the first pass may draw without waiting for redrawMs.
  Clock::time_point nextStep = Clock::now(), lastTry = Clock::now(), lastDraw = Clock::now() - std::chrono::seconds(1);
  uint32_t drawnChanges = ~0u, drawnReceived = ~0u;
  // Values the view does not take, so the first comparison differs: a held note of -1 means none,
  // hence -2 here.
  int drawnVoices = -1, drawnHeld = -2, drawnOctave = -1, drawnLevel = levelSilent - 1;
  while (!live.quit && !quitSignal) {
    if (live.host.serverGone) {
      // The host is closed and jackRunning cleared before takeActionsHere below, so actions the
      // process thread left in the queue are applied by this thread instead of being lost.
      closeJackHost(live.host);
      live.jackRunning = false;
      live.host.serverGone = false;
      live.handover->meter = LevelMeter();   // nothing plays without a server
      lastTry = Clock::now();
      tell(live, "the JACK server went away (" + live.host.shutdownReason + "); memory kept, trying again every 2 s");
    }
    takeActionsHere(live);
    Clock::time_point now = Clock::now();
    // The quick interval holds until the first server is found; after that a lost one is looked
    // for every two seconds.
    if (!live.jackRunning && now - lastTry >= std::chrono::milliseconds(waitingForServer ? serverWaitMs : reconnectMs)) {
      lastTry = now;
      connect(live, waitingForServer);
      if (live.jackRunning && waitingForServer)
        tell(live, "JACK server there; ports " + options.name + ":in, " + options.name + ":out, " + options.name + ":left, " +
                       options.name + ":right");
      if (live.jackRunning) waitingForServer = false;
    }
    // Runs steps until one sets nextStep into the future, so commands without a wait between them
    // run in the same pass.
    while (!script.empty() && Clock::now() >= nextStep) {
      Command c = script.front();
      script.pop_front();
      // The wait counts from the moment this step is taken, so a late step pushes the following
      // ones back and none are bunched together.
      if (c.kind == commandWait) nextStep = Clock::now() + std::chrono::milliseconds(c.number);
      run(live, c);
    }
    endNotes(live);
    // The sleep ends at the earliest of the idle limit, the next script step and the next note
    // end, so a note due in 30 ms is not held for 100.
    Clock::time_point wake = Clock::now() + std::chrono::milliseconds(idlePollMs);
    if (!script.empty() && nextStep < wake) wake = nextStep;
    for (const SoundingNote& s : live.sounding)
      if (s.off < wake) wake = s.off;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
    // A moment already past must become 0, since poll takes a negative timeout as waiting forever.
    int timeout = static_cast<int>(left < 0 ? 0 : left);
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    // Without input to watch, poll serves as a plain sleep.
    int ready = (readStdin || live.screen) ? poll(&fd, 1, timeout) : poll(nullptr, 0, timeout);
    if (ready > 0 && live.screen) {
      for (int key = readRawKey(); key >= 0; key = readRawKey()) {
        // What a key means can depend on the current tone, so the tone step of the previous key
        // must have reached the view first.
        settle(live);
        run(live, commandForKey(key, view(live).state.currentTone));
      }
    } else if (ready > 0 && readStdin) {
      char buffer[4096];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      // An ended input stays readable, so polling it further would return at once and spin the
      // loop.
      if (got <= 0) readStdin = false;   // end of input: go on playing until told to stop
      else takeInput(live, reader, buffer, static_cast<size_t>(got));
    }
    // A change that comes sooner is not lost: the drawn values stay old, and a later pass finds
    // the difference.
    if (live.screen && Clock::now() - lastDraw >= std::chrono::milliseconds(redrawMs)) {
      const InstrumentView& v = view(live);
      uint32_t changes = v.state.toneChanges + v.state.memoryChanges;
      uint32_t received = v.state.counters.received + v.state.counters.ignored + v.state.counters.malformed;
      // The level is compared in whole decibels, so changes too small to alter that number cause
      // no redraw.
      if (changes != drawnChanges || received != drawnReceived || v.activeVoices != drawnVoices ||
          v.heldNote != drawnHeld || live.octaveBase != drawnOctave || levelDecibels(v.level) != drawnLevel ||
          live.statusChanged) {
        drawnChanges = changes;
        drawnReceived = received;
        drawnVoices = v.activeVoices;
        drawnHeld = v.heldNote;
        drawnOctave = live.octaveBase;
        drawnLevel = levelDecibels(v.level);
        redraw(live);
        live.statusChanged = false;
        lastDraw = Clock::now();
      }
    }
  }
  // Signals and the quit command both end here, so the client is closed and the terminal put back
  // on either way.
  closeJackHost(live.host);
  leaveRawTerminal();
  return 0;
}
