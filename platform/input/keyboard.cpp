// The type-ahead buffer. The window, the terminal and the script player append to
// it; the program reads it through keyWaiting and readKey.
#include "platform/keyboard.h"
#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "platform/presenter.h"
#include "platform/terminal.h"

namespace {

// Larger than the BIOS's 15 keys so that scripts can type whole names at once.
constexpr int bufferSize = 1024;

struct KeyBuffer {
  unsigned char codes[bufferSize];
  int head = 0;    // next code to read
  int count = 0;
};

KeyBuffer keys;

// In text mode the terminal is the keyboard; in graphics the window is.
void readTerminal() {
  if (graphicsActive()) {
    terminalRawEnd();
    return;
  }
  if (!terminalIsInteractive()) return;
  terminalRawBegin();
  terminalReadKeys();
}

}  // namespace

bool keyWaiting() {
  deliverPendingInterrupts();
  if (keys.count == 0) {
    readTerminal();
    if (keys.count == 0) platformService(true);
  }
  return keys.count > 0;
}

int readKey() {
  while (!keyWaiting()) {
  }
  int code = keys.codes[keys.head];
  keys.head = (keys.head + 1) % bufferSize;
  keys.count--;
  return code;
}

int peekKey() { return keys.count > 0 ? keys.codes[keys.head] : -1; }

int keysBuffered() { return keys.count; }

// A full buffer drops the key, as the BIOS does.
void keyboardPush(int code) {
  if (keys.count == bufferSize) return;
  keys.codes[(keys.head + keys.count) % bufferSize] = static_cast<unsigned char>(code);
  keys.count++;
}

void keyboardPushExtended(int scan) {
  if (keys.count > bufferSize - 2) return;
  keyboardPush(0);
  keyboardPush(scan);
}

void keyboardClear() {
  keys.head = 0;
  keys.count = 0;
}
