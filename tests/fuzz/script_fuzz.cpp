// Fuzz target: any script text. Loading never crashes; a refused script names the
// line at fault and loads nothing, an accepted one can be run to its end on the
// virtual clock (its keys and mouse moves go to the input models; snapshots and
// the close request are left out, they act outside the process).
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/runtime/service.h"
#include "platform/input/mouse.h"
#include "platform/input/script_player.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

bool hasLineStarting(const std::string& text, const char* word) {
  size_t length = strlen(word);
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    size_t first = text.find_first_not_of(" \t\f\v\r", at);
    if (first != std::string::npos && text.compare(first, length, word) == 0) return true;
    if (text.find('\n', at) == std::string::npos) break;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  useVirtualClock(12, 0, 0, 0);
  scriptStop();
  keyboardClear();
  std::string error;
  if (!scriptLoadText(text.c_str(), error)) {
    check(error.compare(0, 5, "line ") == 0);
    check(!scriptRunning());
    return 0;
  }
  if (hasLineStarting(text, "snap") || hasLineStarting(text, "close")) return 0;
  // Steps are run while their waits add up to at most a minute of virtual time.
  for (int i = 0; i < 64 && scriptRunning(); i++) {
    advanceVirtualClock(1000);
    scriptServiceStep();
    keyboardClear();
  }
  scriptStop();
  return 0;
}
