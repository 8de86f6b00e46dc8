// Fuzz target: any byte stream into vjx8p's instrument, in pieces of any size,
// with sound rendered between them. Nothing may crash, every sample stays a
// number within full scale, and the state stays within its ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vjx8p/instrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Instrument instrument;
  initInstrument(instrument, 48000.0f);
  static float left[512], right[512];
  size_t at = 0;
  while (at < size) {
    // The first byte of each piece says how long it is and how much to render after it.
    size_t piece = (data[at] & 0x3F) + 1;
    int frames = ((data[at] >> 6) + 1) * 96;
    at++;
    if (piece > size - at) piece = size - at;
    instrumentReceive(instrument, data + at, piece);
    at += piece;
    if (instrument.outgoingCount == 0 && piece > 0 && (data[at - 1] & 0x1F) == 0x1F) {
      instrumentPressTone(instrument, data[at - 1] >> 3);   // now and then a tone button
    }
    instrument.outgoingCount = 0;
    instrumentRender(instrument, left, right, frames);
    for (int i = 0; i < frames; i++) {
      if (!(std::fabs(left[i]) <= 1.0f) || !(std::fabs(right[i]) <= 1.0f)) abort();
    }
  }
  const Jx8pState& s = instrument.state;
  if (s.channel < 1 || s.channel > 16 || s.currentTone < 0 || s.currentTone >= memoryToneCount) abort();
  for (int i = 0; i < toneValueCount; i++) {
    if (s.edit.values[i] > 127) abort();
  }
  return 0;
}
