// The host's MIDI ports, reached through RtMidi: the ALSA sequencer when it answers,
// otherwise a running JACK server. Nothing here throws or ends the program; a port
// that goes away drops bytes until it is back.
//
// Port specs understood by hostMidiOpen (an optional "alsa:" or "jack:" prefix picks
// the host system):
//   "auto"      the only hardware MIDI port when there is exactly one, else "virtual"
//   "virtual"   a port pair of our own ("<client>:out", "<client> in:in") for the
//               user to connect (aconnect, qjackctl, jack_connect)
//   "NAME"      the first output and input port whose host name contains NAME
//   "OUT|IN"    separate names for the two directions; either may be empty
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/machine/midi_link.h"

enum HostMidiApi { hostApiNone = 0, hostApiAlsa = 1, hostApiJack = 2 };

// The first host MIDI system that answers (probed each call, quietly).
HostMidiApi hostMidiProbe();
const char* hostMidiApiName(HostMidiApi api);   // "alsa", "jack", "none"

// nullptr when no host MIDI system answers or the named port does not exist.
HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName,
                           HostReceiveSink sink, void* user);
