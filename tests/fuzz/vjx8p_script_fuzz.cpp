// Fuzz target: any bytes as lines of a vjx8p script or of its standard input,
// and as console keys. Nothing crashes, and every command made carries a number
// within the range of its kind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vjx8p/commands.h"

static void check(const Command& c) {
  bool ok = true;
  switch (c.kind) {
    case commandTone: ok = c.number >= 1 && c.number <= 32; break;
    case commandToneStep: case commandChannelStep: case commandOctave: ok = c.number == 1 || c.number == -1; break;
    case commandSysex: ok = c.number >= 0 && c.number <= 2; break;
    case commandChannel: ok = c.number >= 1 && c.number <= 16; break;
    case commandWait: ok = c.number >= 0; break;
    case commandNote: ok = c.number >= 0 && c.number <= 127 && c.milliseconds >= 1 && c.milliseconds <= 60000; break;
    case commandHold: ok = c.number >= -1 && c.number <= 127; break;
    case commandKeyNote: ok = c.number >= 0 && c.number <= 12; break;
    case commandBad: ok = !c.text.empty(); break;
    default: break;
  }
  if (!ok) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    check(parseCommandLine(text.substr(start, end - start)));
    start = end + 1;
  }
  for (size_t i = 0; i < size; i++) check(commandForKey(data[i], data[(i + 1) % size] % 32));
  return 0;
}
