// The instrument's panel: tone buttons, the SYSTEM EXCLUSIVE switch and the
// channel, and the messages a tone button sends.
#pragma once
#include <cstddef>
#include <cstdint>
#include "vjx8p/jx8p_state.h"

constexpr size_t programChangeLength = jx8p::programChangeLength;
constexpr size_t wholeToneMessageLength = jx8p::wholeToneLength;
constexpr size_t toneButtonMessageLength = programChangeLength + wholeToneMessageLength;

// The bytes a tone button sends: program change, then (SYSTEM EXCLUSIVE on) the
// whole-tone message.
struct ToneButtonMessages {
  uint8_t bytes[toneButtonMessageLength];
  size_t length;   // the program change alone when SYSTEM EXCLUSIVE is off
};

// Loads memory tone `number` (0..31) into the edit buffer, as pressing its
// button does, and gives what the instrument sends then.
ToneButtonMessages pressToneButton(Jx8pState& state, int number);

// The whole-tone message of a tone on a channel 1..16.
void buildWholeTone(const ToneValues& tone, int channel, uint8_t out[wholeToneMessageLength]);

void setSystemExclusive(Jx8pState& state, bool on);
// Channel 1..16; steps past the ends wrap around.
void setChannel(Jx8pState& state, int channel);
