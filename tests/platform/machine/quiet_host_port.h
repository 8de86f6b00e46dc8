// A host MIDI port that sends nowhere and is always there: the tests hand its
// receive sink bytes themselves, as a host thread would.
#pragma once
#include "platform/machine/midi_link.h"
#include <string>

struct QuietPort : HostMidiPort {
  void send(const uint8_t*, size_t) override {}
  std::string resolvedSpec() override { return "test"; }
  MidiCableStatus status() override { return MidiCableStatus(); }
  uint64_t bytesLost() override { return 0; }
  MidiPortAnswer settle(int) override { return midiPortThere; }
};
