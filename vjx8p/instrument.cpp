// The instrument's parts put together.
#include "vjx8p/instrument.h"
#include <cstring>
#include "vjx8p/jx8p_receive.h"

// Joins the receive state, the MIDI byte stream, the voices and the queue of outgoing messages
// into one instrument. Received bytes become messages that first change the state; followState
// then carries tone and channel changes over to the voices, and channel messages go on to the
// synth. Panel operations change the same state and queue what has to be sent. The instrument must
// be initialised before any other call, and the static message buffer and plain fields allow one
// thread at a time.
void initInstrument(Instrument& instrument, float sampleRate) {
  std::memset(&instrument, 0, sizeof instrument);
  resetState(instrument.state);
  resetMidiStream(instrument.stream);
  initSynth(instrument.synth, sampleRate);
  setSynthTone(instrument.synth, instrument.state.edit.values, instrument.state.patch);
  instrument.toneChangesHeard = instrument.state.toneChanges;
  instrument.channelHeard = instrument.state.channel;
  instrument.heldNote = -1;
}

void setInstrumentSampleRate(Instrument& instrument, float sampleRate) {
  initSynth(instrument.synth, sampleRate);
  setSynthTone(instrument.synth, instrument.state.edit.values, instrument.state.patch);
}

// Compares the state with what the voices last took, so several tone changes between two calls
// cost one setSynthTone. A channel change silences the voices, because note-offs still arriving on
// the old channel would be ignored and leave notes sounding.
static void followState(Instrument& instrument) {
  if (instrument.state.channel != instrument.channelHeard) {
    synthAllNotesOff(instrument.synth);
    instrument.heldNote = -1;
    instrument.channelHeard = instrument.state.channel;
  }
  if (instrument.state.toneChanges == instrument.toneChangesHeard) return;
  setSynthTone(instrument.synth, instrument.state.edit.values, instrument.state.patch);
  instrument.toneChangesHeard = instrument.state.toneChanges;
}

void instrumentReceive(Instrument& instrument, const uint8_t* bytes, size_t length) {
  static MidiMessage messages[maxMessagesPerByte];   // only ever used by the one thread at the instrument
  // A message may be split across calls, since the stream keeps its place, and one byte may yield
  // more than one message.
  for (size_t i = 0; i < length; i++) {
    int count = feedMidiByte(instrument.stream, bytes[i], messages);
    for (int m = 0; m < count; m++) {
      ReceiveVerdict verdict = receiveMessage(instrument.state, messages[m]);
      // This comes before the synth gets the message, so a note right after a program change
      // already sounds with the new tone.
      followState(instrument);
      if (verdict == receivedChannel) {
        synthChannelMessage(instrument.synth, messages[m].bytes, static_cast<int>(messages[m].length));
      }
    }
  }
}

void instrumentRender(Instrument& instrument, float* left, float* right, int count) {
  followState(instrument);
  renderSynth(instrument.synth, left, right, count);
}

static void queueOutgoing(Instrument& instrument, const uint8_t* bytes, size_t length) {
  // A full queue drops the new message and counts it; the messages already waiting keep their
  // order.
  if (instrument.outgoingCount == outgoingCapacity) {
    instrument.outgoingDropped++;
    return;
  }
  OutgoingMessage& out = instrument.outgoing[instrument.outgoingCount++];
  std::memcpy(out.bytes, bytes, length);
  out.length = length;
}

// The program change and the whole tone go out as two messages.
void instrumentPressTone(Instrument& instrument, int number) {
  ToneButtonMessages sent = pressToneButton(instrument.state, number);
  followState(instrument);
  if (sent.length == 0) return;
  queueOutgoing(instrument, sent.bytes, programChangeLength);
  if (sent.length > programChangeLength)
    queueOutgoing(instrument, sent.bytes + programChangeLength, sent.length - programChangeLength);
}

void instrumentSetSystemExclusive(Instrument& instrument, bool on) { setSystemExclusive(instrument.state, on); }

void instrumentSetChannel(Instrument& instrument, int channel) {
  setChannel(instrument.state, channel);
  followState(instrument);
}

static const int consoleVelocity = 100;

void instrumentNoteOn(Instrument& instrument, int note) {
  if (note < 0 || note > 127) return;
  followState(instrument);
  synthNoteOn(instrument.synth, note, consoleVelocity);
}

void instrumentNoteOff(Instrument& instrument, int note) {
  if (note < 0 || note > 127 || note == instrument.heldNote) return;   // a held note sounds on until released
  synthNoteOff(instrument.synth, note);
}

void instrumentHoldNote(Instrument& instrument, int note) {
  int before = instrument.heldNote;
  // Cleared before the range check, so -1 or an out-of-range note simply releases. Holding the
  // note already held releases it and strikes it again.
  instrument.heldNote = -1;
  if (before >= 0) synthNoteOff(instrument.synth, before);
  if (note < 0 || note > 127) return;
  synthNoteOff(instrument.synth, note);   // the same note from a key becomes the held one, not a second voice
  instrumentNoteOn(instrument, note);
  // Set last, because followState inside instrumentNoteOn clears heldNote when a channel change is
  // still pending.
  instrument.heldNote = note;
}
