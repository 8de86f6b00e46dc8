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

// nullptr only for a text that names no port ("|"). Otherwise the port is there from
// the start and its cable waits for what is missing, trying again about once a
// second: a host MIDI system that is not there or does not answer, a named port
// that does not exist yet (taken the moment it appears). When the first look is
// known (settle), lines on the terminal say what the cable waits for (a named port
// missing: with the ports there are).
HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName,
                           HostReceiveSink sink, void* user);
