/*
 * Hands received bytes from handlers or polled reads to the reader through a circular buffer: a
 * put moves writeIndex, a take moves readIndex, and equal indices mean empty.
 */
#include "dumputil/midi_drivers.h"

InputRing inputRing;

namespace {
constexpr uint16_t ringSize = sizeof inputRing.bytes;
}

void inputRingClear() { inputRing.writeIndex = inputRing.readIndex = 0; }

// One place stays free, so that a full ring never looks empty.
bool inputRingFull() { return uint16_t((inputRing.writeIndex + 1) % ringSize) == inputRing.readIndex; }

uint16_t inputRingRoom() {
  // With readIndex 5 and writeIndex 10 the unsigned difference wraps, yet modulo 1024 gives 1018,
  // as 1024 divides the unsigned range.
  return uint16_t((unsigned(inputRing.readIndex) - inputRing.writeIndex - 1) % ringSize);
}

void inputRingPut(uint8_t b) {
  if (inputRingFull()) return;
  inputRing.bytes[inputRing.writeIndex] = b;
  inputRing.writeIndex = uint16_t((inputRing.writeIndex + 1) % ringSize);
}

int inputRingTake() {
  disableInterrupts();
  int b = -1;
  if (inputRing.readIndex != inputRing.writeIndex) {
    b = inputRing.bytes[inputRing.readIndex];
    inputRing.readIndex = uint16_t((inputRing.readIndex + 1) % ringSize);
  }
  enableInterrupts();
  return b;
}
