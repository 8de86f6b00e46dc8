// The controlling terminal in raw mode, and the escape sequences of its keys.
#include "platform/input/terminal.h"
#include "platform/input/keyboard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

struct TerminalState {
  bool raw = false;
  bool hooksInstalled = false;
  termios saved;
  struct sigaction previousInt, previousTerm;
};

TerminalState terminal;

void restoreSavedSettings() {
  if (terminal.raw) tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
}

void restoreAtExit() { terminalRawEnd(); }

// Restores the terminal, then lets the signal do what it did before.
void restoreOnSignal(int signo) {
  restoreSavedSettings();
  terminal.raw = false;
  sigaction(signo, signo == SIGINT ? &terminal.previousInt : &terminal.previousTerm, nullptr);
  raise(signo);
}

void installHooks() {
  if (terminal.hooksInstalled) return;
  terminal.hooksInstalled = true;
  atexit(restoreAtExit);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = restoreOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &terminal.previousInt);
  sigaction(SIGTERM, &action, &terminal.previousTerm);
}

struct EscapeSequence {
  const char* text;   // the bytes after ESC
  int scan;           // negative: a plain character code instead
};

const EscapeSequence escapeSequences[] = {
  {"[A", scanUp},     {"[B", scanDown},   {"[C", scanRight},  {"[D", scanLeft},
  {"[H", scanHome},   {"[F", scanEnd},    {"OH", scanHome},   {"OF", scanEnd},
  {"[1~", scanHome},  {"[4~", scanEnd},   {"[7~", scanHome},  {"[8~", scanEnd},
  {"[5~", scanPgUp},  {"[6~", scanPgDn},  {"[2~", scanIns},   {"[3~", scanDel},
  {"OP", scanF1},     {"OQ", scanF2},     {"[11~", scanF1},   {"[12~", scanF2},
  {"[[A", scanF1},    {"[[B", scanF2},    {"[Z", scanShiftTab},
  {"OA", scanUp},     {"OB", scanDown},   {"OC", scanRight},  {"OD", scanLeft},
};

// Length of the escape sequence at bytes[0] (an ESC) and its scan code; 0 when
// the bytes that follow are no sequence we know (then ESC is the Esc key).
size_t matchEscape(const unsigned char* bytes, size_t count, int& scan) {
  for (const EscapeSequence& seq : escapeSequences) {
    size_t n = strlen(seq.text);
    if (count >= n + 1 && memcmp(bytes + 1, seq.text, n) == 0) {
      scan = seq.scan;
      return n + 1;
    }
  }
  return 0;
}

}  // namespace

// A background job must keep its hands off the terminal (changing its settings
// would stop the job with SIGTTOU), and it gets no keys anyway. A terminal that
// is not our controlling one has no foreground job to compare with.
bool terminalIsInteractive() {
  if (isatty(STDIN_FILENO) != 1) return false;
  pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground == -1 || foreground == getpgrp();
}

void terminalRawBegin() {
  if (terminal.raw || !terminalIsInteractive()) return;
  if (tcgetattr(STDIN_FILENO, &terminal.saved) != 0) return;
  installHooks();
  termios raw = terminal.saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) terminal.raw = true;
}

void terminalRawEnd() {
  restoreSavedSettings();
  terminal.raw = false;
}

bool terminalReadKeys() {
  if (!terminal.raw) return false;
  unsigned char bytes[64];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count <= 0) return false;
  for (size_t i = 0; i < size_t(count);) {
    unsigned char c = bytes[i];
    int scan = 0;
    size_t length = c == 27 ? matchEscape(bytes + i, size_t(count) - i, scan) : 0;
    if (length > 0) {
      keyboardPushExtended(scan);
      i += length;
      continue;
    }
    if (c == '\n') c = 13;
    if (c == 127) c = 8;
    keyboardPush(c);
    i++;
  }
  return true;
}
