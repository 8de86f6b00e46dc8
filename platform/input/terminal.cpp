// Standard input in raw mode, its keys into the keyboard buffer; the terminal's
// settings come back at exit and before any signal ends the program.
#include "platform/input/terminal.h"
#include "platform/input/keyboard.h"
#include "platform/input/raw_terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The signals whose usual action ends the program (SIGKILL and SIGSTOP cannot be
// caught): from the terminal's keys, from other programs, and the program's own
// faults.
const int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2,
                             SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,
                             SIGILL,  SIGTRAP, SIGSYS};
constexpr int endingSignalCount = int(sizeof endingSignals / sizeof endingSignals[0]);

struct TerminalState {
  RawTerminal input{STDIN_FILENO, false, {}};
  bool hooksInstalled = false;
  struct sigaction previous[endingSignalCount];
};

TerminalState terminal;

void restoreAtExit() { terminalRawEnd(); }

// Restores the terminal, then lets the signal do what it did before. A fault of
// the program's own (not sent by anyone) comes again when the faulting
// instruction is retried, now with the earlier handling.
void restoreOnSignal(int signo, siginfo_t* info, void*) {
  rawTerminalEnd(terminal.input);
  for (int i = 0; i < endingSignalCount; i++)
    if (endingSignals[i] == signo) sigaction(signo, &terminal.previous[i], nullptr);
  bool fault = info && info->si_code > 0 &&
               (signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL || signo == SIGTRAP);
  if (!fault) raise(signo);
}

void installHooks() {
  if (terminal.hooksInstalled) return;
  terminal.hooksInstalled = true;
  atexit(restoreAtExit);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = restoreOnSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < endingSignalCount; i++) {
    sigaction(endingSignals[i], nullptr, &terminal.previous[i]);
    // An ignored signal ends nothing, and must stay ignored.
    if (terminal.previous[i].sa_handler == SIG_IGN) continue;
    sigaction(endingSignals[i], &action, nullptr);
  }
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
