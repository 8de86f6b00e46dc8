#include "platform/console.h"
#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/interrupts.h"
#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

struct ConsoleState {
  bool opened = false;
  int fd = -1;           // the controlling terminal, -1 without one
  bool raw = false;
  termios saved;
  std::string* capture = nullptr;
  std::deque<int> keys;
};

ConsoleState console;

void openTerminal() {
  if (console.opened) return;
  console.opened = true;
  console.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void restoreTerminal() {
  if (console.raw) tcsetattr(console.fd, TCSANOW, &console.saved);
  console.raw = false;
}

void enterRawMode() {
  openTerminal();
  if (console.fd < 0 || console.raw) return;
  // A background job would be stopped by changing the terminal; it reads no keys.
  if (tcgetpgrp(console.fd) != getpgrp()) return;
  if (tcgetattr(console.fd, &console.saved) != 0) return;
  termios raw = console.saved;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG);
  raw.c_iflag &= ~(IXON | ICRNL);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(console.fd, TCSANOW, &raw) == 0) console.raw = true;
}

constexpr unsigned char ctrlC = 3;

// Bytes typed so far become keys (Ctrl-C is dropped): an escape sequence (ESC [ or ESC O followed by
// more) is one extended key, a lone ESC is Esc.
void readTerminalKeys() {
  if (!console.raw) return;
  unsigned char bytes[64];
  ssize_t n = read(console.fd, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; i++) {
    if (bytes[i] == 27 && i + 2 < n && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
      i += 2;
      while (i < n - 1 && bytes[i] >= '0' && bytes[i] <= '9') i++;
      console.keys.push_back(0);
      console.keys.push_back(bytes[i]);
      continue;
    }
    if (bytes[i] == ctrlC) continue;   // as the break handler set to continue: nothing
    console.keys.push_back(bytes[i] == '\n' ? 13 : bytes[i]);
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
  if (console.fd < 0) return;
  ssize_t written = write(console.fd, text, length);
  (void)written;
}

bool consoleKeyWaiting() {
  deliverPendingInterrupts();
  if (console.keys.empty()) readTerminalKeys();
  return !console.keys.empty();
}

// Waiting for a byte or a key: about two milliseconds a pass. The cards hold what
// arrives meanwhile, so nothing is lost, and the wait costs little.
void consoleIdle() {
  idleOneMilli();
  if (!virtualClockActive()) idleOneMilli();
}

int consoleReadKey() {
  while (!consoleKeyWaiting()) consoleIdle();
  int code = console.keys.front();
  console.keys.pop_front();
  return code;
}

void consoleCapture(std::string* sink) { console.capture = sink; }
void consoleType(int code) { console.keys.push_back(code); }
