// MIDI byte stream to messages.
#include "vjx8p/midi_stream.h"
#include <cstring>

// Collects bytes in pending until a message is complete and then copies it out. A status byte
// starts a new message and ends any open system exclusive; data bytes extend what is open or
// repeat the running status. The stream must be reset before its first byte.
static const uint8_t sysexStart = 0xF0;
static const uint8_t sysexEnd = 0xF7;
static const uint8_t firstRealTime = 0xF8;

void resetMidiStream(MidiStream& stream) { std::memset(&stream, 0, sizeof stream); }

// Whole length of a message with this status byte (F7 on its own counts as 1).
static size_t lengthOf(uint8_t status) {
  if (status < 0xF0) {
    uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
  }
  if (status == 0xF1 || status == 0xF3) return 2;
  if (status == 0xF2) return 3;
  return 1;
}

static void put(MidiMessage& message, const uint8_t* bytes, size_t length, bool broken) {
  std::memcpy(message.bytes, bytes, length);
  message.length = length;
  message.broken = broken;
}

int feedMidiByte(MidiStream& stream, uint8_t byte, MidiMessage out[maxMessagesPerByte]) {
  if (byte >= firstRealTime) {
    put(out[0], &byte, 1, false);
    return 1;
  }
  int count = 0;
  if (byte & 0x80) {
    stream.strayData = false;
    if (stream.inSysex) {
      stream.inSysex = false;
      // There is always room for this F7, because data bytes stop one place short of the buffer's
      // end.
      if (byte == sysexEnd && !stream.sysexOverflow) {
        stream.pending[stream.pendingLength++] = byte;
        put(out[0], stream.pending, stream.pendingLength, false);
        stream.pendingLength = 0;
        return 1;
      }
      // F0 41 F6 gives two messages for the last byte: the broken F0 41 first, then F6.
      put(out[count++], stream.pending, stream.pendingLength, true);
      stream.pendingLength = 0;
      if (byte == sysexEnd) return count;
    }
    stream.pending[0] = byte;
    stream.pendingLength = 1;
    // System exclusive and system common cancel running status, so data after them is stray until
    // a new channel status.
    stream.runningStatus = byte < 0xF0 ? byte : 0;
    if (byte == sysexStart) {
      stream.inSysex = true;
      stream.sysexOverflow = false;
      return count;
    }
    stream.expected = lengthOf(byte);
    if (stream.expected == 1) {
      put(out[count++], stream.pending, 1, byte == sysexEnd);
      stream.pendingLength = 0;
    }
    return count;
  }
  if (stream.inSysex) {
    if (stream.pendingLength < maxSysexLength - 1) {
      stream.pending[stream.pendingLength++] = byte;
    } else {
      stream.sysexOverflow = true;
    }
    return 0;
  }
  if (stream.pendingLength == 0) {
    if (stream.runningStatus == 0) {
      if (stream.strayData) return 0;   // one report for a run of stray bytes
      stream.strayData = true;
      put(out[0], &byte, 1, true);
      return 1;
    }
    // Running status: in 90 3C 40 3E 00 the second pair gets 90 put in front and becomes a message
    // of its own.
    stream.pending[0] = stream.runningStatus;
    stream.pendingLength = 1;
    stream.expected = lengthOf(stream.runningStatus);
  }
  stream.pending[stream.pendingLength++] = byte;
  if (stream.pendingLength < stream.expected) return 0;
  put(out[0], stream.pending, stream.pendingLength, false);
  stream.pendingLength = 0;
  return 1;
}
