// The whole instrument: its state, its voices and what it has to send. Both
// the JACK host and the offline renderer drive it through these operations;
// the JACK host holds its lock around each of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include "vjx8p/jx8p_state.h"
#include "vjx8p/midi_stream.h"
#include "vjx8p/panel.h"
#include "vjx8p/synth/synth_engine.h"

constexpr int outgoingCapacity = 8;

struct OutgoingMessage {   // one MIDI message
  uint8_t bytes[wholeToneMessageLength];
  size_t length;
};

struct Instrument {
  Jx8pState state;
  Synth synth;
  MidiStream stream;
  uint32_t toneChangesHeard;     // the state's toneChanges the voices last took
  int channelHeard;
  OutgoingMessage outgoing[outgoingCapacity];
  int outgoingCount;
  uint32_t outgoingDropped;
};

void initInstrument(Instrument& instrument, float sampleRate);
// A new sample rate keeps the state and starts the voices afresh.
void setInstrumentSampleRate(Instrument& instrument, float sampleRate);
void instrumentReceive(Instrument& instrument, const uint8_t* bytes, size_t length);
void instrumentRender(Instrument& instrument, float* left, float* right, int count);
// The panel: a tone button 0..31 (queues its messages), the switch, the channel.
void instrumentPressTone(Instrument& instrument, int number);
void instrumentSetSystemExclusive(Instrument& instrument, bool on);
void instrumentSetChannel(Instrument& instrument, int channel);
