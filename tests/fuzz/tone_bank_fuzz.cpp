// Fuzz target: any bytes read as a bank and fed to a capture. Neither may crash or
// read past the end; a bank read places only complete tones, each once, and what
// it holds written out in the restore layout reads back as the same tones.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/tone/bank_capture.h"
#include "editor/tone/tone_bank.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ToneBank bank, again;
  if (parseToneBank(data, size, bank)) {
    for (const BankTone& t : bank.tones) {
      if (!t.filled) continue;
      for (uint8_t v : t.values) check(v < 0x80);
      check(t.valuesOffset >= 0 && size_t(t.valuesOffset) + bankValueCount <= size);
      check(memcmp(t.values, data + t.valuesOffset, bankValueCount) == 0);
    }
    std::vector<uint8_t> out = bankMessagesBytes(bank, 0x00);
    if (!out.empty()) {
      bool read = parseToneBank(out.data(), out.size(), again);
      check(read || filledToneCount(bank) == 1);   // one tone alone is no bank
      if (read)
        for (int s = 0; s < bankToneCount; s++) {
          check(again.tones[s].filled == bank.tones[s].filled);
          if (bank.tones[s].filled) check(memcmp(again.tones[s].values, bank.tones[s].values, bankValueCount) == 0);
        }
    }
    char text[256];
    describeBankDamage(bank, text, sizeof text);
  }
  static BankCapture capture;
  startCapture(capture, bank);
  for (size_t i = 0; i < size; i++) {
    CaptureEvent e = captureByte(capture, data[i]);
    if (e == captureToneFilled || e == captureToneAgain) {
      check(capture.lastSlot >= 0 && capture.lastSlot < bankToneCount);
      for (uint8_t v : capture.bank.tones[capture.lastSlot].values) check(v < 0x80);
    }
  }
  return 0;
}
