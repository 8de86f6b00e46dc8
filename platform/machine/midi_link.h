// The MIDI cable side of an emulated interface card. Bytes given to transmit() leave
// at the MIDI line rate (31 250 baud, 3 125 bytes a second) through a small transmit
// buffer and are assembled into whole messages for the host MIDI port; bytes from the
// host port wait in a large receive buffer, in order, and are never dropped silently.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct MidiLink {
  virtual ~MidiLink() = default;
  virtual bool transmitReady() = 0;            // false while the transmit buffer is full
  virtual void transmit(uint8_t byte) = 0;
  virtual bool receiveWaiting() = 0;
  virtual bool receive(uint8_t& byte) = 0;     // next received byte; false when none
  virtual std::string portName() = 0;          // the host port it is bound to, resolved
};

// The host's end of a cable: a host MIDI port, opened by the host services.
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

using HostMidiOpener = HostMidiPort* (*)(const std::string& portText, const std::string& clientName,
                                         HostReceiveSink sink, void* user);
// How links reach host ports from now on; until it is set only "none" and "file:" links open.
void midiLinkUseHostPorts(HostMidiOpener opener);

// portSpec: "auto", "none", "virtual", a host port name, or "file:OUT[,IN]" (raw bytes
// written to OUT, read from IN; for tests). Returns nullptr when nothing can be opened.
MidiLink* openMidiLink(const std::string& portSpec, const std::string& clientName);
