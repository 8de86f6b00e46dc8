// A terminal in raw mode and the keys its bytes stand for; the editor's text screen
// (standard input) and the utility's console (/dev/tty) both read keys through it.
#pragma once
#include <cstddef>
#include <termios.h>
#include <vector>

struct RawTerminal {
  int fd = -1;
  bool raw = false;
  termios saved;
};

// The terminal can be ours: a background job must keep its hands off it (changing
// its settings would stop the job with SIGTTOU), and it gets no keys anyway. A
// terminal that is not our controlling one has no foreground job to compare with.
bool rawTerminalUsable(int fd);
// No line buffering, no echo, reads never block; with signalKeysAsKeys also Ctrl-C,
// Ctrl-\ and Ctrl-S/Ctrl-Q arrive as plain keys and Enter as a carriage return.
// Nothing happens when fd is not usable or already raw.
void rawTerminalBegin(RawTerminal& terminal, bool signalKeysAsKeys);
void rawTerminalEnd(RawTerminal& terminal);   // the settings as they were before
// Reads what was typed so far and appends its key codes. False when nothing came.
bool rawTerminalRead(RawTerminal& terminal, std::vector<int>& codes);

// Key codes of terminal bytes, as the keyboard buffer holds them: characters as
// themselves, Enter as 13, Backspace (127) as 8, and the escape sequences of the
// cursor keys, Home/End, PgUp/PgDn, Ins/Del, F1/F2 and Shift+Tab as 0 followed by
// the scan code. Any other sequence (ESC [ or ESC O, parameters, a final byte) is
// one key, 0 then 0; an ESC that starts no sequence is the Esc key.
void decodeTerminalKeys(const unsigned char* bytes, size_t count, std::vector<int>& codes);
