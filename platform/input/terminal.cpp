// Standard input in raw mode, its keys into the keyboard buffer; the terminal's
// settings come back at exit and on SIGINT/SIGTERM.
#include "platform/input/terminal.h"
#include "platform/input/keyboard.h"
#include "platform/input/raw_terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

struct TerminalState {
  RawTerminal input{STDIN_FILENO, false, {}};
  bool hooksInstalled = false;
  struct sigaction previousInt, previousTerm;
};

TerminalState terminal;

void restoreAtExit() { terminalRawEnd(); }

// Restores the terminal, then lets the signal do what it did before.
void restoreOnSignal(int signo) {
  rawTerminalEnd(terminal.input);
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

}  // namespace

bool terminalIsInteractive() { return rawTerminalUsable(STDIN_FILENO); }

void terminalRawBegin() {
  if (terminal.input.raw || !terminalIsInteractive()) return;
  installHooks();
  rawTerminalBegin(terminal.input, false);
}

void terminalRawEnd() { rawTerminalEnd(terminal.input); }

bool terminalReadKeys() {
  std::vector<int> codes;
  if (!rawTerminalRead(terminal.input, codes)) return false;
  for (size_t i = 0; i < codes.size(); i++) {
    if (codes[i] == 0 && i + 1 < codes.size())
      keyboardPushExtended(codes[++i]);
    else
      keyboardPush(codes[i]);
  }
  return true;
}
