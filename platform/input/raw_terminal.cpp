#include "platform/input/raw_terminal.h"
#include "platform/input/keyboard.h"

#include <unistd.h>

#include <cstring>

namespace {

constexpr unsigned char deleteByte = 127;
constexpr int unknownScan = 0;

struct EscapeSequence {
  const char* text;   // the bytes after ESC
  int scan;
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

// Length of a sequence we do not know at bytes[0] (an ESC): ESC, [ or O, parameter
// and intermediate bytes, a final byte (40h..7Eh); 0 when it is not complete.
size_t unknownSequenceLength(const unsigned char* bytes, size_t count) {
  if (count < 3 || (bytes[1] != '[' && bytes[1] != 'O')) return 0;
  for (size_t i = 2; i < count; i++)
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) return i + 1;
  return 0;
}

// Length of the escape sequence at bytes[0] (an ESC) and its scan code; 0 when
// the bytes that follow are no sequence (then ESC is the Esc key).
size_t matchEscape(const unsigned char* bytes, size_t count, int& scan) {
  for (const EscapeSequence& seq : escapeSequences) {
    size_t n = strlen(seq.text);
    if (count >= n + 1 && memcmp(bytes + 1, seq.text, n) == 0) {
      scan = seq.scan;
      return n + 1;
    }
  }
  scan = unknownScan;
  return unknownSequenceLength(bytes, count);
}

}  // namespace

void decodeTerminalKeys(const unsigned char* bytes, size_t count, std::vector<int>& codes) {
  for (size_t i = 0; i < count;) {
    unsigned char c = bytes[i];
    int scan = 0;
    size_t length = c == charEsc ? matchEscape(bytes + i, count - i, scan) : 0;
    if (length > 0) {
      codes.push_back(0);
      codes.push_back(scan);
      i += length;
      continue;
    }
    if (c == '\n') c = charEnter;
    if (c == deleteByte) c = charBackspace;
    codes.push_back(c);
    i++;
  }
}

bool rawTerminalUsable(int fd) {
  if (fd < 0 || isatty(fd) != 1) return false;
  pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
}

void rawTerminalBegin(RawTerminal& terminal, bool signalKeysAsKeys) {
  if (terminal.raw || !rawTerminalUsable(terminal.fd)) return;
  if (tcgetattr(terminal.fd, &terminal.saved) != 0) return;
  termios raw = terminal.saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  if (signalKeysAsKeys) {
    raw.c_lflag &= ~ISIG;
    raw.c_iflag &= ~(IXON | ICRNL);
  }
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(terminal.fd, TCSANOW, &raw) == 0) terminal.raw = true;
}

void rawTerminalEnd(RawTerminal& terminal) {
  if (terminal.raw) tcsetattr(terminal.fd, TCSANOW, &terminal.saved);
  terminal.raw = false;
}

bool rawTerminalRead(RawTerminal& terminal, std::vector<int>& codes) {
  if (!terminal.raw) return false;
  unsigned char bytes[64];
  ssize_t count = read(terminal.fd, bytes, sizeof bytes);
  if (count <= 0) return false;
  decodeTerminalKeys(bytes, size_t(count), codes);
  return true;
}
