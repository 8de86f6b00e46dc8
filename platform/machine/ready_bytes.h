// Bytes a source has ready for its reader, taken without a call: next up to end.
// A MIDI cable keeps its received bytes here for the card, and a card may leave
// them on the port bus (portbus.h), so that a program reading a dump byte by byte
// gets each one in a few instructions.
#pragma once
#include <cstdint>

struct ReadyBytes {
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;

  bool any() const { return next != end; }
  // The next byte, taken only when another one stays ready behind it, so that
  // whether a byte waits is still true afterwards.
  bool takeWithMoreReady(uint8_t& byte) {
    if (end - next < 2) return false;
    byte = *next++;
    return true;
  }
};
