#include "platform/host/console.h"
#include "platform/machine/clock.h"
#include "platform/machine/cpu.h"
#include "platform/machine/idle_wait.h"
#include "platform/host/termination.h"
#include "platform/input/raw_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

struct ConsoleState {
  bool opened = false;
  RawTerminal terminal;   // the controlling terminal; fd -1 without one
  std::string* capture = nullptr;
  std::deque<int> keys;
};

ConsoleState console;

void openTerminal() {
  if (console.opened) return;
  console.opened = true;
  console.terminal.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void restoreTerminal() { rawTerminalEnd(console.terminal); }

void enterRawMode() {
  openTerminal();
  rawTerminalBegin(console.terminal, true);
}

constexpr int ctrlC = 3;

// Keys typed so far join the queue; Ctrl-C is dropped, as by a break handler set
// to continue (an extended key's scan code after its 0 is kept whatever it is).
void readTerminalKeys() {
  std::vector<int> codes;
  if (!rawTerminalRead(console.terminal, codes)) return;
  for (size_t i = 0; i < codes.size(); i++) {
    bool scanCode = i > 0 && codes[i - 1] == 0;
    if (codes[i] == ctrlC && !scanCode) continue;
    console.keys.push_back(codes[i]);
  }
}

}  // namespace

void consoleBegin() {
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  terminationSignalsCatch();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    atexit(restoreTerminal);
  }
  enterRawMode();
}

void consolePrint(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n <= 0) return;
  size_t length = size_t(n) < sizeof text ? size_t(n) : sizeof text - 1;
  if (console.capture) {
    console.capture->append(text, length);
    return;
  }
  fflush(stdout);   // the reports printed before come first on a shared screen
  openTerminal();
  if (console.terminal.fd < 0) return;
  ssize_t written = write(console.terminal.fd, text, length);
  (void)written;
}

bool consoleKeyWaiting() {
  deliverPendingInterrupts();
  if (console.keys.empty()) readTerminalKeys();
  return !console.keys.empty();
}

// Waiting for a byte or a key: until one arrives, ten milliseconds at most (the
// virtual clock: a millisecond). The cards hold what arrives meanwhile, so nothing
// is lost, and the wait costs little. An interrupt that came due meanwhile is
// taken as the wait ends, as a processor halted until an interrupt takes it
// before the program goes on: the program's next read finds the byte.
void consoleIdle() {
  constexpr uint64_t idleSliceMillis = 10;
  if (virtualClockActive()) {
    idleOneMilli();
  } else {
    openTerminal();
    idleWaitUntil(hostMonotonicMillis() + idleSliceMillis, console.terminal.fd);
  }
  deliverPendingInterrupts();
}

int consoleReadKey() {
  while (!consoleKeyWaiting()) consoleIdle();
  int code = console.keys.front();
  console.keys.pop_front();
  return code;
}

void consoleCapture(std::string* sink) { console.capture = sink; }
void consoleType(int code) { console.keys.push_back(code); }
