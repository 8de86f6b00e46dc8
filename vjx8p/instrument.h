// The whole instrument: its state, its voices and what it has to send. Both
// the JACK host and the offline renderer drive it through these operations;
// only one of them works on an instrument at a time (vjx8p/handover.h).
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
  int heldNote;                  // the note held from the console, -1 for none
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
// Notes played from the console (0..127), as if by keys on the receive channel.
void instrumentNoteOn(Instrument& instrument, int note);
void instrumentNoteOff(Instrument& instrument, int note);
// Holds `note` until released (a note held before is released first); -1 releases.
void instrumentHoldNote(Instrument& instrument, int note);
