// Internal to the platform: the controlling terminal in raw mode, so that the text
// screen gets single key presses without echo. The terminal's own settings come
// back when raw mode ends, at exit and before any signal ends the program.
#pragma once

bool terminalIsInteractive();    // standard input is a terminal, and we are not a background job
void terminalRawBegin();         // no line buffering, no echo; reads never block
void terminalRawEnd();           // the settings as they were before
// Reads the keys typed so far and appends their codes to the keyboard buffer:
// characters as themselves, Enter as 13, Backspace as 8, and the usual escape
// sequences of the cursor keys, Home/End, PgUp/PgDn, Ins/Del, F1/F2 and
// Shift+Tab as 0 followed by the scan code. True when any key arrived.
bool terminalReadKeys();
