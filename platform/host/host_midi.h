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
#include <vector>

enum HostMidiApi { hostApiNone = 0, hostApiAlsa = 1, hostApiJack = 2 };

// The first host MIDI system that answers (probed each call, quietly).
HostMidiApi hostMidiProbe();
const char* hostMidiApiName(HostMidiApi api);   // "alsa", "jack", "none"

// Port names as the host shows them; outputs are ports we can send to.
std::vector<std::string> hostMidiOutputPorts(HostMidiApi api);
std::vector<std::string> hostMidiInputPorts(HostMidiApi api);

// Received bytes are handed to the sink on the host library's own thread, one
// message (or sysex piece) per call.
using HostReceiveSink = void (*)(void* user, const uint8_t* bytes, size_t count);

struct HostMidiPort {
  virtual ~HostMidiPort() = default;
  // Exactly one complete message (or one piece of a long sysex) per call.
  virtual void send(const uint8_t* message, size_t size) = 0;
  // Notices ports that went away or came back; cheap, call it often.
  virtual void service() = 0;
  // A port text that makes another process reach the same peers: the ports in use, or,
  // for our own virtual ports, the ports they are connected to now.
  virtual std::string resolvedSpec() = 0;
};

// nullptr when no host MIDI system answers or the named port does not exist.
HostMidiPort* hostMidiOpen(const std::string& portText, const std::string& clientName,
                           HostReceiveSink sink, void* user);
