// The editor's mouse and keyboard operations over the mouse driver and the keyboard.
#include "editor/ui/input.h"

#include "platform/runtime/service.h"
#include "platform/input/mouse.h"

// Passes the editor's mouse calls to the driver and turns raw keys into one-character navigation
// codes. Until mouseDetect has set mousePresent, the show, hide, position and range calls do
// nothing, while mouseRead and mouseMotion reach the driver regardless.
bool mousePresent = false;

bool mouseDetect() {
  // A missing driver is never called: there is nothing to reset.
  mousePresent = mouseDriverInstalled() && mouseDriverReset() != 0;
  return mousePresent;
}

void mouseShow() {
  if (mousePresent) mouseDriverShow();
}

void mouseHide() {
  if (mousePresent) mouseDriverHide();
}

void mouseRead(int& x, int& y, int& buttons) { mouseDriverRead(x, y, buttons); }

void mouseMotion(int& dx, int& dy) { mouseDriverMotion(dx, dy); }

void mouseSetPos(int x, int y) {
  if (mousePresent) mouseDriverSetPos(x, y);
}

void mouseSetXRange(int min, int max) {
  if (mousePresent) mouseDriverSetXRange(min, max);
}

void mouseSetYRange(int min, int max) {
  if (mousePresent) mouseDriverSetYRange(min, max);
}

int translateKey(int ch) {
  // A typed 'U' becomes a space here, so it cannot pass for keyCodeUp.
  if (ch != 0) return ch == '+' || ch == '-' ? ch : ' ';
  // This read consumes the scan code, so translate each extended key only once.
  switch (readKey()) {
    case scanF1: return keyCodeF1;
    case scanHome: return keyCodeHome;
    case scanUp: return keyCodeUp;
    case scanPgUp: return keyCodePageUp;
    case scanLeft: return keyCodeLeft;
    case scanRight: return keyCodeRight;
    case scanEnd: return keyCodeEnd;
    case scanDown: return keyCodeDown;
    case scanPgDn: return keyCodePageDown;
    default: return ' ';
  }
}
