// The emulated machine: which MIDI interface cards exist, at which ports, and which
// host MIDI port each is wired to. Read from the environment variable JXP_MACHINE
// (documented in the README); shared by both programs so that a child started by the
// editor listens to the same synthesizer.
#pragma once
#include "platform/machine/midi_link.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CardConfig {
  std::string kind;                             // "mpu401", "sb", "gus"
  std::map<std::string, std::string> options;   // base, irq, midi, dsp, ...
};

// The text of JXP_MACHINE as card configurations ("none" and empty parts left
// out); false with a message when it is unusable. describeCard writes one back.
bool parseMachine(const std::string& text, std::vector<CardConfig>& cards, std::string& error);
std::string describeCard(const CardConfig& card);

// Builds the cards and claims their ports; host ports open through the opener given
// to midiLinkUseHostPorts (machineStart, platform/host/machine_start.h, sets it).
// False with a message only when the configuration text itself is unusable; a card
// whose host port cannot be opened is left out (the program then finds no
// interface, as on real hardware).
bool machineBuild(const char* programName, std::string& error);
// The configuration with every host port resolved as it is now (our own virtual
// ports: what they are connected to at this moment), for a child's JXP_MACHINE.
std::string machineResolvedDescription();
// Where the MIDI cable of the first card goes and whether it works, as seen by the
// host services at most about a second ago; midiCableNone without a card.
MidiCableStatus machineMidiStatus();
// What became of the messages the cards' cables sent (midi_link.h), all cards
// together: a program sends through one of them; their lines' latest moment to be
// free. Not counted without a card.
MidiSendCounts machineMidiSendCounts();
// The next message the cards' cables hand to their host ports is spaced
// (HostMidiPort::sendSpaced): its moment of hand-over was chosen.
void machineMidiSpaceNextMessage();
// Received bytes lost on the way to the cards since the machine was built.
uint64_t machineMidiBytesLost();
void machineStop();   // the cards go, and their port claims with them
