// Panel actions.
#include "vjx8p/panel.h"
#include <cstring>

static const uint8_t header[] = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
static const size_t channelOffset = 3;
static const uint8_t sysexEnd = 0xF7;
static const uint8_t programChange = 0xC0;
static const int channelCount = 16;

void buildWholeTone(const ToneValues& tone, int channel, uint8_t out[wholeToneMessageLength]) {
  std::memcpy(out, header, sizeof header);
  out[channelOffset] = static_cast<uint8_t>((channel - 1) & 0x0F);
  std::memcpy(out + sizeof header, tone.values, toneValueCount);
  out[wholeToneMessageLength - 1] = sysexEnd;
}

ToneButtonMessages pressToneButton(Jx8pState& state, int number) {
  ToneButtonMessages messages;
  messages.length = 0;
  if (number < 0 || number >= memoryToneCount) return messages;
  state.currentTone = number;
  state.edit = state.memory[number];
  state.toneChanges++;
  messages.bytes[0] = static_cast<uint8_t>(programChange | ((state.channel - 1) & 0x0F));
  messages.bytes[1] = static_cast<uint8_t>(number);
  messages.length = programChangeLength;
  // With SYSTEM EXCLUSIVE off only the program change goes out.
  if (!state.systemExclusive) return messages;
  buildWholeTone(state.edit, state.channel, messages.bytes + programChangeLength);
  messages.length = toneButtonMessageLength;
  return messages;
}

void setSystemExclusive(Jx8pState& state, bool on) {
  state.systemExclusive = on;
  state.toneChanges++;
}

void setChannel(Jx8pState& state, int channel) {
  state.channel = ((channel - 1) % channelCount + channelCount) % channelCount + 1;
  state.toneChanges++;
}
