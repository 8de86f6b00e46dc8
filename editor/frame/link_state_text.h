// The main menu's line about the MIDI cable: where the MPU-401's cable goes and
// whether it works, from the machine's cable state. Pure.
#pragma once
#include "platform/machine/midi_link.h"

constexpr int linkStateTextLength = 96;
// noMidi: the editor runs in NO MIDI mode. ALSA port names lose their client part
// and address ("UM-ONE:UM-ONE MIDI 1 24:0" is shown as "UM-ONE MIDI 1"), JACK
// bridge names everything up to their last ": ".
void linkStateText(const MidiCableStatus& status, bool noMidi, char text[linkStateTextLength]);

// The host ports the first card's cable uses, from the machine's resolved
// description (machineResolvedDescription): "out synth:in, in synth:out (JACK)"
// for "jack:synth:in|synth:out"; "virtual ports" for ports nobody connected;
// "none" for no host port. Port names are shown as in linkStateText.
void hostPortsText(const char* resolvedDescription, char text[linkStateTextLength]);
