/*
 * The signal handler just records SIGTERM or SIGHUP; the next terminationCheck call turns that
 * record into an ordinary exit with status 128 + signal, such as 143 for SIGTERM.
 */
#include "platform/termination.h"
#include <signal.h>
#include <cstdlib>
#include <cstring>

namespace {
volatile sig_atomic_t pendingSignal = 0;

void markSignal(int signo) { pendingSignal = signo; }
}  // namespace

void terminationSignalsCatch() {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = markSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void terminationCheck() {
  if (pendingSignal == 0) return;
  int signo = pendingSignal;
  pendingSignal = 0;
  std::exit(128 + signo);
}
