// Panel actions.
#include "vjx8p/panel.h"
#include "jx8p/messages.h"

// Changes the panel's part of the state and builds the bytes a tone button sends. Each change of
// state also raises toneChanges, which the console compares to decide whether to redraw.
static const int channelCount = jx8p::channelCount;

void buildWholeTone(const ToneValues& tone, int channel, uint8_t out[wholeToneMessageLength]) {
  jx8p::writeWholeTone(tone.values, jx8p::channelByte(channel), out);
}

ToneButtonMessages pressToneButton(Jx8pState& state, int number) {
  ToneButtonMessages messages;
  messages.length = 0;
  // A number out of range leaves the state alone and gives an empty message.
  if (number < 0 || number >= memoryToneCount) return messages;
  state.currentTone = number;
  state.edit = state.memory[number];
  state.toneChanges++;
  jx8p::writeProgramChange(jx8p::channelByte(state.channel), number, messages.bytes);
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
  // The second remainder lifts negative results: channel 0 becomes -1, then 15, and ends as 16,
  // while 17 becomes 1.
  state.channel = ((channel - 1) % channelCount + channelCount) % channelCount + 1;
  state.toneChanges++;
}
