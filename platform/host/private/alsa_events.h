// Sequencer events and MIDI bytes, both ways, with alsa-lib's own event coder
// (snd_midi_event, which needs no sequencer), and what arrives at an input port
// handed on as whole messages: the pieces of a system exclusive (a USB interface
// delivers them 256 bytes or fewer at a time) joined, each sender's on its own, so
// that nothing from another sender lands inside one.
#pragma once
#include "platform/machine/midi_link.h"
#include <alsa/asoundlib.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A system exclusive this long is handed on in pieces of this size (a flood of
// foreign bytes is not kept whole).
constexpr size_t alsaSysexJoinLimit = size_t(64) << 10;

// alsa-lib's coder, one each way.
struct AlsaCoder {
  snd_midi_event_t* encoder = nullptr;
  snd_midi_event_t* decoder = nullptr;
};
bool alsaCoderMake(AlsaCoder& coder);   // false when alsa-lib has no memory for it
void alsaCoderFree(AlsaCoder& coder);

// One whole message, or a later piece of a long system exclusive (the event then
// points into message); false for bytes that make no event.
bool alsaEventFromMessage(AlsaCoder& coder, const uint8_t* message, size_t size, snd_seq_event_t& event);
// The bytes of a channel or system event, always with their status byte; 0 for an
// event that carries no MIDI (announcements, a system exclusive: see AlsaInput).
size_t alsaMessageFromEvent(AlsaCoder& coder, const snd_seq_event_t& event, uint8_t* bytes, size_t room);

// A system exclusive under way from one sender.
struct AlsaSysexUnderWay {
  snd_seq_addr_t sender;
  std::vector<uint8_t> bytes;   // since F0 (or since the last piece handed on)
};

// What arrives at our input port.
struct AlsaInput {
  AlsaCoder coder;
  std::vector<AlsaSysexUnderWay> underWay;
};

// Hands on what event carries, as whole messages: a system exclusive once its F7
// came (one that a new F0 or a status byte from its sender cuts short, as far as it
// came); a real-time message at once (MIDI lets it into a system exclusive); a
// piece of one whose F0 was never seen as it is.
void alsaInputEvent(AlsaInput& input, const snd_seq_event_t& event, HostReceiveSink sink, void* user);
