// The instrument's receive side: channel filter, system-exclusive switch, the
// Roland tone and patch messages and the write request.
#include "vjx8p/jx8p_receive.h"
#include <cstring>

// Turns one complete MIDI message into changes of the instrument state and a verdict on what
// became of it. receiveMessage counts and logs the message, then sends system exclusive through
// header checks to the handler for its operation byte, while channel messages are matched against
// the receive channel. Each handler finishes its checks before it writes, so a refused message
// leaves tone, patch and memory as they were. The change counters rise with the data, which lets a
// display notice that something moved.
static const uint8_t sysexStart = 0xF0;
static const uint8_t rolandId = 0x41;
static const uint8_t operationToneNumber = 0x34;
static const uint8_t operationAllParameters = 0x35;
static const uint8_t operationParameterPairs = 0x36;
static const uint8_t jx8pFormat = 0x21;
static const uint8_t levelTone = 0x20;
static const uint8_t levelPatch = 0x30;
static const uint8_t groupOne = 0x01;
static const uint8_t writeRequest = 0x02;
static const size_t headerLength = 7;
// Seven header bytes, 59 values and the closing F7 make 67 bytes.
static const size_t wholeToneLength = headerLength + toneValueCount + 1;
static const size_t toneNumberLength = 11;
static const uint8_t programChange = 0xC0;
static const uint8_t activeSensing = 0xFE;
static const uint8_t timingClock = 0xF8;

static void remember(Jx8pState& state, const MidiMessage& message) {
  // Five entries move down over each other, hence memmove; the oldest drops out.
  std::memmove(&state.recent[1], &state.recent[0], sizeof(RecentMessage) * (recentMessageCount - 1));
  RecentMessage& entry = state.recent[0];
  entry.length = static_cast<uint32_t>(message.length);
  entry.shown = static_cast<uint8_t>(message.length < recentMessageBytes ? message.length : recentMessageBytes);
  std::memcpy(entry.bytes, message.bytes, entry.shown);
}

static ReceiveVerdict malformed(Jx8pState& state) {
  state.counters.malformed++;
  return receivedMalformed;
}

static ReceiveVerdict ignored(Jx8pState& state) {
  state.counters.ignored++;
  return receivedIgnored;
}

static ReceiveVerdict wholeTone(Jx8pState& state, const uint8_t* m, size_t length) {
  if (length != wholeToneLength || m[5] != levelTone) return malformed(state);
  std::memcpy(state.edit.values, m + headerLength, toneValueCount);
  state.counters.wholeTones++;
  state.toneChanges++;
  return receivedSysex;
}

static ReceiveVerdict parameterPairs(Jx8pState& state, const uint8_t* m, size_t length) {
  uint8_t level = m[5];
  if (level != levelTone && level != levelPatch) return malformed(state);
  // Cannot wrap below zero, because systemExclusive has already refused anything under 8 bytes. F0
  // 41 36 00 21 20 01 0B 40 F7 has 10 bytes, so one pair remains and sets value 11 to 64.
  size_t pairBytes = length - headerLength - 1;
  if (pairBytes == 0 || pairBytes % 2 != 0) return malformed(state);
  int limit = level == levelTone ? toneValueCount : patchValueCount;
  // Every number is checked before the first write; with one loop, a bad last pair would leave the
  // earlier ones applied.
  for (size_t i = 0; i < pairBytes; i += 2) {
    if (m[headerLength + i] >= limit) return malformed(state);
  }
  uint8_t* target = level == levelTone ? state.edit.values : state.patch;
  for (size_t i = 0; i < pairBytes; i += 2) target[m[headerLength + i]] = m[headerLength + i + 1];
  state.counters.parameters += static_cast<uint32_t>(pairBytes / 2);
  state.toneChanges++;
  return receivedSysex;
}

// F0 41 34 cc 21 20 01 00 tt 02 F7: with the write request the edit buffer is
// stored as memory tone tt.
static ReceiveVerdict toneNumber(Jx8pState& state, const uint8_t* m, size_t length) {
  if (length != toneNumberLength || m[5] != levelTone || m[7] != 0 || m[8] >= memoryToneCount) {
    return malformed(state);
  }
  // Without the write request the message is accepted but changes nothing.
  if (m[9] != writeRequest) return receivedSysex;
  state.memory[m[8]] = state.edit;
  state.currentTone = m[8];
  state.counters.writes++;
  state.memoryChanges++;
  state.toneChanges++;
  return receivedSysex;
}

static ReceiveVerdict systemExclusive(Jx8pState& state, const MidiMessage& message) {
  const uint8_t* m = message.bytes;
  size_t length = message.length;
  // The maker is tested before the broken flag, so another maker's cut-off message counts as
  // ignored, not malformed.
  if (length >= 2 && m[1] != rolandId) return ignored(state);
  if (message.broken) return malformed(state);
  if (!state.systemExclusive) return ignored(state);
  if (length < headerLength + 1) return malformed(state);
  if (m[4] != jx8pFormat) return ignored(state);   // another Roland instrument
  // The channel byte counts from zero: 00 is channel 1.
  if (m[3] != state.channel - 1) return ignored(state);
  if (m[6] != groupOne) return malformed(state);
  switch (m[2]) {
    case operationAllParameters: return wholeTone(state, m, length);
    case operationParameterPairs: return parameterPairs(state, m, length);
    case operationToneNumber: return toneNumber(state, m, length);
    default: return malformed(state);
  }
}

ReceiveVerdict receiveMessage(Jx8pState& state, const MidiMessage& message) {
  uint8_t status = message.bytes[0];
  // Left out of the counters and the log, where their steady flow would push out the six messages
  // worth seeing.
  if (status == activeSensing || status == timingClock) return receivedOther;
  state.counters.received++;
  remember(state, message);
  if (status == sysexStart) return systemExclusive(state, message);
  // A stray data byte arrives here as a broken message; going on would read it as a status.
  if (message.broken) return malformed(state);
  if (status >= 0xF0) return receivedOther;
  if ((status & 0x0F) != state.channel - 1) return ignored(state);
  if ((status & 0xF0) == programChange) {
    if (message.bytes[1] >= memoryToneCount) return receivedOther;
    state.currentTone = message.bytes[1];
    // Replaces the edit buffer, so edits not written to memory are lost.
    state.edit = state.memory[state.currentTone];
    state.toneChanges++;
    return receivedProgram;
  }
  // A note-on with velocity 0 is a note-off by MIDI convention and is not counted.
  if ((status & 0xF0) == 0x90 && message.bytes[2] > 0) state.counters.notes++;
  return receivedChannel;
}
