// The instrument's receive side: channel filter, system-exclusive switch, the
// Roland tone and patch messages and the write request.
#include "vjx8p/jx8p_receive.h"
#include <cstring>

#include "jx8p/messages.h"

using jx8p::levelAt;
using jx8p::levelPatch;
using jx8p::levelTone;
using jx8p::sysexStart;
using jx8p::toneNumberSlotAt;

// Applies complete MIDI messages to the state and tells the caller by a verdict what became of
// each. receiveMessage counts and remembers the message, then filters by channel and either
// selects a memory tone, leaves the message to the voices or passes it to systemExclusive. That
// checks the header and hands over to one handler per operation. The handlers validate fully
// before writing, and raise toneChanges so that the voices can be brought up to date.
static const size_t headerLength = jx8p::headerLength;
static const uint8_t activeSensing = 0xFE;
static const uint8_t timingClock = 0xF8;

static void remember(Jx8pState& state, const MidiMessage& message) {
  // Moves the entries one place down, dropping the oldest, to free the first for the newest. The
  // ranges overlap, hence memmove.
  std::memmove(&state.recent[1], &state.recent[0], sizeof(RecentMessage) * (recentMessageCount - 1));
  RecentMessage& entry = state.recent[0];
  entry.length = static_cast<uint32_t>(message.length);
  // At most recentMessageBytes are kept, while length holds the true size, so the console can tell
  // that bytes are left out.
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
  // The exact length check also guarantees that the copy below stays within the message.
  if (length != size_t(jx8p::wholeToneLength) || m[levelAt] != levelTone) return malformed(state);
  std::memcpy(state.edit.values, m + headerLength, toneValueCount);
  state.counters.wholeTones++;
  state.toneChanges++;
  return receivedSysex;
}

static ReceiveVerdict parameterPairs(Jx8pState& state, const uint8_t* m, size_t length) {
  uint8_t level = m[levelAt];
  if (level != levelTone && level != levelPatch) return malformed(state);
  // What remains between the header and the closing byte; two pairs give 4. The caller has checked
  // that length is at least headerLength + 1, so the subtraction cannot wrap.
  size_t pairBytes = length - headerLength - 1;
  if (pairBytes == 0 || pairBytes % 2 != 0) return malformed(state);
  int limit = level == levelTone ? toneValueCount : patchValueCount;
  // Every parameter number is checked before the first value is stored, so one bad pair rejects
  // the message without leaving half of it applied, and no write falls outside the target.
  for (size_t i = 0; i < pairBytes; i += 2) {
    if (m[headerLength + i] >= limit) return malformed(state);
  }
  uint8_t* target = level == levelTone ? state.edit.values : state.patch;
  for (size_t i = 0; i < pairBytes; i += 2) target[m[headerLength + i]] = m[headerLength + i + 1];
  state.counters.parameters += static_cast<uint32_t>(pairBytes / 2);
  state.toneChanges++;
  return receivedSysex;
}

// The tone-number message: with the write request the edit buffer is stored as
// the memory tone it names.
static ReceiveVerdict toneNumber(Jx8pState& state, const uint8_t* m, size_t length) {
  if (length != size_t(jx8p::toneNumberLength) || m[levelAt] != levelTone || m[headerLength] != 0 ||
      m[toneNumberSlotAt] >= memoryToneCount) {
    return malformed(state);
  }
  uint8_t slot = m[toneNumberSlotAt];
  // Without the write request the message is accepted but changes neither the memory nor the
  // current tone.
  if (m[jx8p::toneNumberRequestAt] != jx8p::writeRequest) return receivedSysex;
  state.memory[slot] = state.edit;
  state.currentTone = slot;
  state.counters.writes++;
  state.memoryChanges++;
  state.toneChanges++;
  return receivedSysex;
}

static ReceiveVerdict systemExclusive(Jx8pState& state, const MidiMessage& message) {
  const uint8_t* m = message.bytes;
  size_t length = message.length;
  // The order of these checks decides the counter: a broken message of another maker counts as
  // ignored, while a broken Roland one counts as malformed even with the switch off.
  if (length >= 2 && m[1] != jx8p::rolandId) return ignored(state);
  if (message.broken) return malformed(state);
  if (!state.systemExclusive) return ignored(state);
  // Everything below reads header bytes, so shorter messages must be turned away first.
  if (length < headerLength + 1) return malformed(state);
  if (m[jx8p::formatAt] != jx8p::jx8pFormat) return ignored(state);   // another Roland instrument
  // The message carries channels as 0 to 15, the state as 1 to 16.
  if (m[jx8p::channelAt] != state.channel - 1) return ignored(state);
  if (m[jx8p::groupAt] != jx8p::groupOne) return malformed(state);
  switch (m[jx8p::operationAt]) {
    case jx8p::operationAllParameters: return wholeTone(state, m, length);
    case jx8p::operationParameterPairs: return parameterPairs(state, m, length);
    case jx8p::operationToneNumber: return toneNumber(state, m, length);
    default: return malformed(state);
  }
}

ReceiveVerdict receiveMessage(Jx8pState& state, const MidiMessage& message) {
  uint8_t status = message.bytes[0];
  // These arrive continually and would push everything else out of the recent list, so they are
  // neither counted nor remembered.
  if (status == activeSensing || status == timingClock) return receivedOther;
  state.counters.received++;
  remember(state, message);
  if (status == sysexStart) return systemExclusive(state, message);
  if (message.broken) return malformed(state);
  if (status >= 0xF0) return receivedOther;
  if ((status & 0x0F) != state.channel - 1) return ignored(state);
  if ((status & jx8p::channelStatusMask) == jx8p::programChange) {
    // Programs beyond the last memory tone leave the current tone and the edit buffer as they are.
    if (message.bytes[1] >= memoryToneCount) return receivedOther;
    state.currentTone = message.bytes[1];
    // The edit buffer is overwritten, so edits not written to memory are lost.
    state.edit = state.memory[state.currentTone];
    state.toneChanges++;
    return receivedProgram;
  }
  // A note-on with velocity 0 is a note-off in MIDI; it is not counted but still goes to the
  // voices.
  if ((status & 0xF0) == 0x90 && message.bytes[2] > 0) state.counters.notes++;
  return receivedChannel;
}
