// Splits a MIDI byte stream into whole messages: running status, system-exclusive
// messages up to a size limit, real-time bytes anywhere.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t maxSysexLength = 512;
constexpr int maxMessagesPerByte = 2;

struct MidiMessage {
  uint8_t bytes[maxSysexLength];
  size_t length;
  bool broken;    // a system-exclusive message cut short or overlong, stray data bytes
};

struct MidiStream {
  uint8_t runningStatus;
  size_t expected;          // length of the channel or common message being collected
  bool inSysex;
  bool sysexOverflow;
  bool strayData;           // inside a run of data bytes that belong to no status
  uint8_t pending[maxSysexLength];
  size_t pendingLength;
};

void resetMidiStream(MidiStream& stream);

// Takes one byte and returns how many messages it completed (0, 1 or 2), put
// into out[0..]. A status byte that cuts a system-exclusive message short gives
// that broken message first and may be a whole message itself; a real-time byte
// is a message of its own and leaves the message being collected alone.
int feedMidiByte(MidiStream& stream, uint8_t byte, MidiMessage out[maxMessagesPerByte]);
