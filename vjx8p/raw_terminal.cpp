// Raw terminal.
#include "vjx8p/raw_terminal.h"
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

// Keeps the terminal settings found on entry and switches standard input to unbuffered, silent,
// non-blocking reads. The raw flag tells whether there is anything to restore, so leaveRawTerminal
// can be called by hand and again at exit. readRawKey relies on enterRawTerminal having succeeded,
// or its reads could wait.
static termios saved;
static bool raw = false;

void leaveRawTerminal() {
  if (!raw) return;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  static const char showCursor[] = "\x1b[?25h\n";
  ssize_t ignored = write(STDOUT_FILENO, showCursor, sizeof showCursor - 1);
  (void)ignored;
  raw = false;
}

bool enterRawTerminal() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios t = saved;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both at zero, read returns at once when no key waits.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &t) != 0) return false;
  raw = true;
  std::atexit(leaveRawTerminal);
  static const char hideCursor[] = "\x1b[?25l";
  ssize_t ignored = write(STDOUT_FILENO, hideCursor, sizeof hideCursor - 1);
  (void)ignored;
  return true;
}

int readRawKey() {
  unsigned char c;
  if (read(STDIN_FILENO, &c, 1) != 1) return -1;
  if (c != 0x1B) return c;
  unsigned char seq[2];
  // A lone Escape has nothing after it, so the failed read gives 0x1B.
  if (read(STDIN_FILENO, &seq[0], 1) != 1) return 0x1B;
  if (read(STDIN_FILENO, &seq[1], 1) != 1) return 0x1B;
  if (seq[0] == '[' && seq[1] == 'C') return '>';
  if (seq[0] == '[' && seq[1] == 'D') return '<';
  return -1;
}
