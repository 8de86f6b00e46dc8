// The script player: parses the script into timed steps and runs them as their
// time comes. Every step waits for the one before it; a step's delay counts from
// the moment the step before it ran. An await step holds the ones after it until
// the program has written a trace line with its text, or until a file is there.
#include "platform/input/script_player.h"
#include "platform/machine/clock.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/open_presenter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int exitBadScript = 98;      // JXP_SCRIPT could not be loaded
constexpr int exitIdleTimeout = 99;   // the program kept polling after the script ended, or an await timed out

enum StepKind {
  stepCodes, stepMove, stepMotion, stepPress, stepRelease, stepSnap, stepClose, stepSync, stepAwaitTrace, stepAwaitFile,
  stepAwaitInput
};

struct ScriptStep {
  StepKind kind = stepCodes;
  int64_t delay = 0;  // ms after the step before it ran
  int line = 0;
  int a = 0, b = 0;   // coordinates, motion, button mask, or an await's limit (ms)
  std::string text;   // key codes, the snapshot file, or what an await waits for
};

struct ScriptState {
  bool environmentRead = false;
  bool loaded = false;
  std::vector<ScriptStep> steps;
  size_t next = 0;
  bool started = false;
  uint64_t lastStepMs = 0;
  bool lastStepVirtual = false;   // which clock lastStepMs was read from
  int buttons = 0;
  bool buttonsEverChanged = false;
  unsigned readsAtChange = 0;
  uint64_t changeMs = 0;
  uint64_t idleExitMs = 20000;
  bool awaitSeen = false;      // the next step is an await of the trace or input, and it came
  uint64_t awaitSinceMs = 0;   // host's steady clock: when the await came due, 0 before
};

ScriptState script;
bool timeKeys = false;   // JXP_SCRIPT_KEY_TIMES: each key step's moment to standard error

// A button change waits until the program has read the mouse since the one
// before, so that a press is never lost behind its own release; but not for
// longer than this, in case the program is reading only the keyboard.
constexpr uint64_t buttonSeenLimitMs = 100;
constexpr int clickHoldMs = 60;
// An await gives up after this long unless its line says otherwise; a file await
// looks for its file this often.
constexpr int awaitLimitMs = 30000;
constexpr uint64_t fileLookMs = 10;

struct KeyName {
  const char* name;
  int code;   // a character, or 0x100 + scan code
};

const KeyName keyNames[] = {
  {"Enter", 13}, {"Esc", 27}, {"Tab", 9}, {"Backspace", 8}, {"Space", 32},
  {"ShiftTab", 0x100 + scanShiftTab}, {"F1", 0x100 + scanF1}, {"F2", 0x100 + scanF2},
  {"Home", 0x100 + scanHome}, {"End", 0x100 + scanEnd}, {"Up", 0x100 + scanUp},
  {"Down", 0x100 + scanDown}, {"Left", 0x100 + scanLeft}, {"Right", 0x100 + scanRight},
  {"PgUp", 0x100 + scanPgUp}, {"PgDn", 0x100 + scanPgDn}, {"Ins", 0x100 + scanIns},
  {"Del", 0x100 + scanDel},
};

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Base 0 lets scripts write 27 or 0x1B, while a leading zero means octal (010 is 8). The range
// check comes before the narrowing to int, and value is left alone on failure.
bool parseNumber(const std::string& word, int& value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = strtol(word.c_str(), &end, 0);
  if (*end != '\0' || errno != 0 || v < -1000000000L || v > 1000000000L) return false;
  value = int(v);
  return true;
}

// A one-character word is that character, so "key 5" types the digit; longer words are looked up
// by name, ignoring case. "Up" is 0x100 + 72 in the table and appends the two codes 0 and 72.
bool appendKey(const std::string& word, std::string& codes) {
  if (word.size() == 1) {
    codes += word[0];
    return true;
  }
  for (const KeyName& key : keyNames) {
    if (strcasecmp(key.name, word.c_str()) != 0) continue;
    if (key.code >= 0x100) {
      codes += '\0';
      codes += char(key.code - 0x100);
    } else {
      codes += char(key.code);
    }
    return true;
  }
  return false;
}

// The line after its first count words, as it stands but for the blanks before it.
std::string textAfterWords(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t i = 0; i < count; i++) {
    at = text.find_first_not_of(" \t", at);
    at = text.find_first_of(" \t", at);
  }
  at = text.find_first_not_of(" \t", at);
  return at == std::string::npos ? std::string() : text.substr(at);
}

// The button word is optional, but if present it must be the last one on the line: anything after
// it is an error.
bool parseButton(const std::vector<std::string>& words, size_t at, int fallback, int& mask) {
  if (words.size() <= at) {
    mask = fallback;
    return true;
  }
  if (words.size() > at + 1) return false;
  const std::string& w = words[at];
  if (w == "left") mask = 1;
  else if (w == "right") mask = 2;
  else if (w == "both") mask = 3;
  else return false;
  return true;
}

struct Parser {
  std::vector<ScriptStep> steps;
  int64_t pendingDelay = 0;   // a sum of waits, each at most 10^9 ms
  int pace = 0;
  int line = 0;

  // Waits add up and are used up by the next step, while the pace stays in force. After "pace 50",
  // "wait 200" and "wait 100", the next paced step gets a delay of 350 and the one after it 50.
  void add(ScriptStep step, bool paced) {
    step.delay = pendingDelay + (paced ? pace : 0);
    step.line = line;
    pendingDelay = 0;
    steps.push_back(step);
  }

  // One line; false with a reason.
  bool parseLine(std::string text, std::string& reason) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') return true;
    text = text.substr(first);
    std::vector<std::string> words = splitWords(text);
    if (words.empty()) return true;   // only blanks the line start did not count (form feed, vertical tab)
    const std::string& command = words[0];
    ScriptStep step;
    int n = int(words.size());
    if (command == "keys") {
      if (text.size() < 6) return reason = "keys needs text", false;
      step.text = text.substr(5);
      add(step, true);
    } else if (command == "key") {
      if (n < 2) return reason = "key needs a key", false;
      for (int i = 1; i < n; i++)
        if (!appendKey(words[i], step.text)) return reason = "unknown key " + words[i], false;
      add(step, true);
    } else if (command == "code") {
      if (n < 2) return reason = "code needs numbers", false;
      for (int i = 1; i < n; i++) {
        int v;
        if (!parseNumber(words[i], v) || v < 0 || v > 255) return reason = "bad code " + words[i], false;
        step.text += char(v);
      }
      add(step, true);
    } else if (command == "move" || command == "motion") {
      if (n != 3 || !parseNumber(words[1], step.a) || !parseNumber(words[2], step.b))
        return reason = command + " needs two numbers", false;
      step.kind = command == "move" ? stepMove : stepMotion;
      add(step, true);
    } else if (command == "press" || command == "release") {
      step.kind = command == "press" ? stepPress : stepRelease;
      if (!parseButton(words, 1, command == "press" ? 1 : 3, step.a))
        return reason = command + ": left, right or both", false;
      add(step, true);
    } else if (command == "click") {
      int mask;
      if (n < 3 || !parseNumber(words[1], step.a) || !parseNumber(words[2], step.b) ||
          !parseButton(words, 3, 1, mask))
        return reason = "click X Y [left|right|both]", false;
      step.kind = stepMove;
      add(step, true);
      ScriptStep press;
      press.kind = stepPress;
      press.a = mask;
      add(press, false);
      ScriptStep release;
      release.kind = stepRelease;
      release.a = mask;
      pendingDelay = clickHoldMs;
      add(release, false);
    } else if (command == "wait" || command == "pace") {
      int ms;
      if (n != 2 || !parseNumber(words[1], ms) || ms < 0) return reason = command + " needs milliseconds", false;
      if (command == "wait") pendingDelay += ms;
      else pace = ms;
    } else if (command == "snap") {
      if (n != 2) return reason = "snap needs one file name", false;
      step.kind = stepSnap;
      step.text = words[1];
      add(step, true);
    } else if (command == "await") {
      // await [MS] trace TEXT | await [MS] file PATH | await [MS] input
      size_t at = 1;
      step.a = awaitLimitMs;
      if (n > 1 && parseNumber(words[1], step.a)) at = 2;
      bool input = n == int(at) + 1 && words[at] == "input";
      if (step.a <= 0 || (!input && (n < int(at) + 2 || (words[at] != "trace" && words[at] != "file"))))
        return reason = "await [MS] trace TEXT, file PATH or input", false;
      step.kind = input ? stepAwaitInput : words[at] == "trace" ? stepAwaitTrace : stepAwaitFile;
      if (step.kind == stepAwaitInput) {
        step.text = "input";
      } else if (step.kind == stepAwaitFile) {
        if (n != int(at) + 2) return reason = "await file needs one path", false;
        step.text = words[at + 1];
      } else {
        step.text = textAfterWords(text, at + 1);
      }
      add(step, false);
    } else if (command == "close" || command == "sync") {
      if (n != 1) return reason = command + " takes nothing", false;
      step.kind = command == "close" ? stepClose : stepSync;
      add(step, command == "close");
    } else {
      return reason = "unknown command " + command, false;
    }
    return true;
  }
};

// Runs once, at the first poll. Loading a script or stopping one before that also marks the
// environment as read, and then none of these variables is looked at.
void readEnvironment() {
  if (script.environmentRead) return;
  script.environmentRead = true;
  if (const char* times = getenv("JXP_SCRIPT_KEY_TIMES")) timeKeys = *times && strcmp(times, "0") != 0;
  // Has to come before the script is loaded, since loading copies the limit into the fresh state.
  // A malformed or non-positive value keeps the default.
  if (const char* idle = getenv("JXP_SCRIPT_IDLE_EXIT")) {
    int ms;
    if (parseNumber(idle, ms) && ms > 0) script.idleExitMs = uint64_t(ms);
  }
  const char* path = getenv("JXP_SCRIPT");
  if (!path || !*path) return;
  std::string error;
  if (!scriptLoadFile(path, error)) {
    fprintf(stderr, "JXP_SCRIPT %s: %s\n", path, error.c_str());
    exit(exitBadScript);
  }
}

bool buttonChangeAllowed(uint64_t now) {
  // Without a mouse driver no reads are counted, so there is nothing to wait for.
  if (!script.buttonsEverChanged || !mouseDriverInstalled()) return true;
  return mouseReadCount() != script.readsAtChange || now - script.changeMs >= buttonSeenLimitMs;
}

void changeButtons(int buttons, uint64_t now) {
  script.buttons = buttons;
  mouseFeedButtons(buttons);
  script.buttonsEverChanged = true;
  script.readsAtChange = mouseReadCount();
  script.changeMs = now;
}

void runStep(const ScriptStep& step, uint64_t now) {
  switch (step.kind) {
    case stepCodes:
      for (char c : step.text) keyboardPush(static_cast<unsigned char>(c));
      if (timeKeys) {
        // The host's steady clock in microseconds, for measuring a key's way from outside.
        timespec at;
        clock_gettime(CLOCK_MONOTONIC, &at);
        fprintf(stderr, "script key at %lld us\n", (long long)at.tv_sec * 1000000 + at.tv_nsec / 1000);
      }
      break;
    case stepMove: mouseFeedPosition(step.a, step.b); break;
    case stepMotion: mouseFeedMotion(step.a, step.b); break;
    case stepPress: changeButtons(script.buttons | step.a, now); break;
    case stepRelease: changeButtons(script.buttons & ~step.a, now); break;
    case stepSnap:
      if (!openPresenterSnapshot(step.text.c_str())) fprintf(stderr, "script: snapshot %s failed\n", step.text.c_str());
      break;
    case stepClose: inputRequestClose(); break;
    case stepSync: break;
    case stepAwaitTrace: break;
    case stepAwaitFile: break;
    case stepAwaitInput: break;
  }
}

uint64_t steadyMillis() {
  timespec at;
  clock_gettime(CLOCK_MONOTONIC, &at);
  return uint64_t(at.tv_sec) * 1000 + uint64_t(at.tv_nsec) / 1000000;
}

bool isAwait(const ScriptStep& step) {
  return step.kind == stepAwaitTrace || step.kind == stepAwaitFile || step.kind == stepAwaitInput;
}

// Whether what an await step waits for is there.
bool awaitMet(const ScriptStep& step) {
  if (step.kind != stepAwaitFile) return script.awaitSeen;
  return access(step.text.c_str(), F_OK) == 0;
}

void giveUp(const char* message) {
  // Puts the program's own output out ahead of the message.
  fflush(stdout);
  fprintf(stderr, "%s\n", message);
  exit(exitIdleTimeout);
}

void awaitTimedOut(const ScriptStep& step) {
  std::string message = "script gave up at line " + std::to_string(step.line) + ": no " +
                        (step.kind == stepAwaitTrace  ? "trace line with \"" + step.text + "\""
                         : step.kind == stepAwaitFile ? "file \"" + step.text + "\""
                                                      : std::string("look for a key")) +
                        " within " + std::to_string(step.a) + " ms";
  giveUp(message.c_str());
}

}  // namespace

// Parses the whole text before touching the steps, so on an error the previous script remains. A
// text without steps still counts as loaded, and the idle limit then runs from the first service
// call.
bool scriptLoadText(const char* text, std::string& error) {
  script.environmentRead = true;
  Parser parser;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    parser.line++;
    std::string reason;
    if (!parser.parseLine(line, reason)) {
      error = "line " + std::to_string(parser.line) + ": " + reason;
      return false;
    }
  }
  uint64_t idle = script.idleExitMs;
  script = ScriptState();
  script.environmentRead = true;
  script.idleExitMs = idle;
  script.steps = parser.steps;
  script.loaded = true;
  return true;
}

bool scriptLoadFile(const char* path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the file";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return scriptLoadText(text.str().c_str(), error);
}

void scriptStop() {
  uint64_t idle = script.idleExitMs;
  script = ScriptState();
  script.environmentRead = true;
  script.idleExitMs = idle;
}

bool scriptRunning() {
  readEnvironment();
  return script.loaded && script.next < script.steps.size();
}

void scriptNoteTrace(const char* line) {
  if (!script.loaded || script.next >= script.steps.size()) return;
  const ScriptStep& step = script.steps[script.next];
  if (step.kind == stepAwaitTrace && strstr(line, step.text.c_str())) script.awaitSeen = true;
}

void scriptNoteKeyWait() {
  if (script.loaded && script.next < script.steps.size() && script.steps[script.next].kind == stepAwaitInput)
    script.awaitSeen = true;
}

int scriptStepsLeft() { return script.loaded ? int(script.steps.size() - script.next) : 0; }

void scriptSetIdleExit(int ms) { script.idleExitMs = ms > 0 ? uint64_t(ms) : 1; }

uint64_t scriptNextStepAt() {
  if (!script.loaded || script.next >= script.steps.size()) return UINT64_MAX;
  if (!script.started) return 0;
  const ScriptStep& step = script.steps[script.next];
  uint64_t due = script.lastStepMs + uint64_t(step.delay);
  // A trace line or a look for a key comes from the program itself, which services
  // the script next.
  if ((step.kind == stepAwaitTrace || step.kind == stepAwaitInput) && script.awaitSinceMs != 0 && !script.awaitSeen)
    return UINT64_MAX;
  if (step.kind == stepAwaitFile && script.awaitSinceMs != 0) return platformMillis() + fileLookMs;
  return due;
}

bool scriptServiceStep() {
  readEnvironment();
  if (!script.loaded) return false;
  uint64_t now = platformMillis();
  bool onVirtual = virtualClockActive();
  // Times count from the script's start, or from the switch to another clock (a
  // time read on one clock means nothing on the other, and a restarted virtual
  // clock goes back to 0).
  if (!script.started || onVirtual != script.lastStepVirtual || now < script.lastStepMs) {
    script.started = true;
    script.lastStepMs = now;
    script.lastStepVirtual = onVirtual;
    script.changeMs = now;
  }
  bool ran = false, buttonsChanged = false, blockedOnSync = false;
  while (script.next < script.steps.size()) {
    const ScriptStep& step = script.steps[script.next];
    if (now < script.lastStepMs + uint64_t(step.delay)) break;
    bool buttonStep = step.kind == stepPress || step.kind == stepRelease;
    if (buttonStep && (buttonsChanged || !buttonChangeAllowed(now))) break;
    if (step.kind == stepSync && keysBuffered() > 0) {
      blockedOnSync = true;
      break;
    }
    if (isAwait(step) && !awaitMet(step)) {
      uint64_t steady = steadyMillis();
      if (script.awaitSinceMs == 0) script.awaitSinceMs = steady;
      if (steady - script.awaitSinceMs >= uint64_t(step.a)) awaitTimedOut(step);
      break;
    }
    runStep(step, now);
    script.awaitSeen = false;
    script.awaitSinceMs = 0;
    buttonsChanged |= buttonStep;
    ran = true;
    script.lastStepMs = now;
    script.next++;
  }
  if (now - script.lastStepMs >= script.idleExitMs) {
    if (script.next >= script.steps.size()) giveUp("script ended without exit");
    if (blockedOnSync) {
      std::string message = "script stalled at line " + std::to_string(script.steps[script.next].line) +
                            ": the program reads no keys";
      giveUp(message.c_str());
    }
  }
  return ran;
}
