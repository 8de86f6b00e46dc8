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

// portSpec: "auto", "none", "virtual", a host port name, or "file:OUT[,IN]" (raw bytes
// written to OUT, read from IN; for tests). Returns nullptr when nothing can be opened.
MidiLink* openMidiLink(const std::string& portSpec, const std::string& clientName);
