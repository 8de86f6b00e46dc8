// The console in raw mode (no echo, a key at a time), put back as it was at
// every exit, also after a signal.
#pragma once

// False when standard input is not a terminal.
bool enterRawTerminal();
void leaveRawTerminal();
// A key waiting on standard input, or -1. Arrow keys Left and Right come as '<' and '>'.
int readRawKey();
