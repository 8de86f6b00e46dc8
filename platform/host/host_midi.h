// The host's MIDI ports: the ALSA sequencer when it answers, otherwise a running
// JACK server. Every call into the host MIDI system is made on a thread of the
// bridge, with time limits for the program's side: nothing here waits for long, throws
// or ends the program; a port or server that goes away drops bytes until it is back.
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

// The first host MIDI system that answers (probed each call, quietly; it may wait
// for a JACK server: for tests).
HostMidiApi hostMidiProbe();

// nullptr when no host MIDI system answers (within a time limit: then a line on the
// terminal names the server) or none of the named ports exists (lines name those
// missing and list the ports there are). A missing direction of a pair that is
// partly there is used once it appears.
HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName,
                           HostReceiveSink sink, void* user);
