#include "platform/host/termination.h"
#include "platform/machine/cpu.h"
#include <signal.h>
#include <cstdlib>
#include <cstring>

namespace {
volatile sig_atomic_t pendingSignal = 0;
bool ending = false;   // exit() is running the program's exit handlers

void markSignal(int signo) {
  pendingSignal = signo;
  deliveryCheckRequest();
}
}  // namespace

void terminationSignalsCatch() {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = markSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  deliveryCheckAdd(terminationCheck);
}

// A second signal while the exit handlers put the machine back must not start
// another exit in the middle of them.
void terminationCheck() {
  if (pendingSignal == 0 || ending) return;
  int signo = pendingSignal;
  pendingSignal = 0;
  ending = true;
  std::exit(128 + signo);
}
