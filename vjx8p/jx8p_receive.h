// What the instrument does with each message it receives.
#pragma once
#include "vjx8p/jx8p_state.h"
#include "vjx8p/midi_stream.h"

enum ReceiveVerdict {
  receivedSysex,        // a system-exclusive message taken into the state
  receivedChannel,      // a channel message on the receive channel, for the voices
  receivedProgram,      // a program change that selected a memory tone
  receivedOther,        // real time, system common: nothing to do
  receivedIgnored,      // another channel, another maker, SYSTEM EXCLUSIVE off
  receivedMalformed,
};

// Applies one complete message to the state and counts it. A message is taken
// whole or not at all.
ReceiveVerdict receiveMessage(Jx8pState& state, const MidiMessage& message);
