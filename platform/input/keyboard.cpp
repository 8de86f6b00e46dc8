// The type-ahead buffer. The window, the terminal and the script player append to
// it; the program reads it through keyWaiting and readKey (platform/runtime/service.h).
#include "platform/input/keyboard.h"

namespace {

// Larger than the BIOS's 15 keys so that scripts can type whole names at once.
constexpr int bufferSize = 1024;

struct KeyBuffer {
  unsigned char codes[bufferSize];
  int head = 0;    // next code to read
  int count = 0;
};

KeyBuffer keys;

bool closeRequested = false;

}  // namespace

int keyboardTake() {
  if (keys.count == 0) return -1;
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

void inputRequestClose() { closeRequested = true; }

bool takeCloseRequest() {
  bool requested = closeRequested;
  closeRequested = false;
  return requested;
}
