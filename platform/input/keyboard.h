// The keyboard as DOS programs see it: a type-ahead buffer of key codes.
// A character arrives as its code, an extended key as 0 followed by its scan code.
#pragma once

// The control characters that keys arrive as.
enum CharCode { charBackspace = 8, charTab = 9, charEnter = 13, charEsc = 27 };

enum ScanCode {
  scanShiftTab = 15, scanF1 = 59, scanF2 = 60, scanHome = 71, scanUp = 72, scanPgUp = 73,
  scanLeft = 75, scanRight = 77, scanEnd = 79, scanDown = 80, scanPgDn = 81, scanIns = 82, scanDel = 83
};

// keyWaiting and readKey, which service the platform, are in platform/runtime/service.h.
int keyboardTake();     // the next code, taken; -1 when none is buffered
void keyboardPush(int code);           // append one code (platform and tests)
void keyboardPushExtended(int scan);   // append 0 then scan
void keyboardClear();
int peekKey();          // the next code without taking it; -1 when none is buffered
int keysBuffered();     // codes in the buffer (the script player's sync step)

// The user asked the program to end: the window's close button or a script's close step.
void inputRequestClose();
bool takeCloseRequest();   // true once after such a request
