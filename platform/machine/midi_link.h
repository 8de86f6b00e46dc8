// The MIDI cable side of an emulated interface card. Bytes given to transmit() leave
// at the MIDI line rate (31 250 baud, 3 125 bytes a second) through a small transmit
// buffer and are assembled into whole messages for the host MIDI port; bytes from the
// host port wait in a large receive buffer (up to midiReceiveLimit bytes), in order;
// bytes lost beyond it are counted.
#pragma once
#include "platform/machine/ready_bytes.h"
#include <cstddef>
#include <cstdint>
#include <string>

// Received bytes the link keeps for the program, at most. Beyond it bytes are lost
// (and counted): a program that reads this far behind has stopped reading.
constexpr size_t midiReceiveLimit = size_t(64) << 20;

// One byte on a MIDI line: 10 bits at 31 250 baud.
constexpr uint64_t midiByteMicros = 320;

// Where a cable goes and whether it works, as a program may show it.
enum MidiCableState {
  midiCableNone,                 // no host MIDI: nothing plugged in, a file, or no card at all
  midiCableConnected,            // to a host port (ours are virtual ports someone connected)
  midiCableVirtualUnconnected,   // our own virtual ports, which nobody connected yet
  midiCableLost,                 // the port or its server went away; tried again about once a second
  midiCableWaitingForPort,       // a named port that is not there yet; taken the moment it appears
  midiCableServerNotAnswering,   // the host's MIDI server does not answer (hangs); tried again
  midiCableNoServer,             // no host MIDI server is running; tried again about once a second
};

struct MidiCableStatus {
  MidiCableState state = midiCableNone;
  std::string system;   // "ALSA" or "JACK"; empty without host MIDI
  std::string port;     // the host port it goes to (connected, lost), our own client's name (virtual),
                        // the name awaited (waiting for a port), or the server's name (no server)
};

// Whether the host's first answer about a cable is known: a card is there either
// way (its cable waits for what is missing).
enum MidiPortAnswer { midiPortPending, midiPortThere };

// What became of the messages a cable handed to its host port, counted since the
// cable was made. A message is delivered once it was written to the host port
// while the port reached a peer (under JACK: in the period that takes it); it is
// dropped while the port, its server or every peer is missing. The rest are still
// on their way (a JACK period at most while the server runs).
//
// lineFreeAtMicros is the moment (platformMicros) by which a real MIDI line behind
// the host port, such as an interface's, has sent every message given to the port
// so far: each starts when it reached the port, or when the one before it is
// through, and takes midiByteMicros a byte. A message reaches the port when it is
// handed over, the moment its last byte enters the card; under JACK, with the
// period that takes it, when it is delivered. 0 before the first message.
//
// spacedDelayMicros: how long after its hand-over a spaced message (sendSpaced)
// reaches the port, always the same (under JACK one period; 0 where every message
// leaves when handed over). Spaced messages reach the port as far apart as they
// were handed over.
struct MidiSendCounts {
  bool counted = false;         // the cable can tell; false: nothing plugged in
  uint64_t handed = 0;          // messages given to the host port
  uint64_t delivered = 0;
  uint64_t dropped = 0;
  uint64_t deliveredBytes = 0;  // the bytes of the delivered messages
  uint64_t lineFreeAtMicros = 0;
  uint64_t spacedDelayMicros = 0;
  uint64_t pending() const { return handed - delivered - dropped; }
};

struct MidiLink {
  virtual ~MidiLink() = default;
  virtual bool transmitReady() = 0;            // false while the transmit buffer is full
  virtual void transmit(uint8_t byte) = 0;
  // Whether a received byte waits. When the answer turns true by itself (bytes
  // stored by the host's thread, a file that grew), the link asks for the interrupt
  // polls (interruptPollRequest), so that a card's line follows.
  bool receiveWaiting() { return ready_.any() || receiveWaitingBeyondReady(); }
  // The next received byte; false when none.
  bool receive(uint8_t& byte) {
    if (!ready_.any()) return receiveBeyondReady(byte);
    byte = *ready_.next++;
    return true;
  }
  // The next received byte, taken only when another one stays ready behind it (so
  // that whether a byte waits is still true): a card's common case in a dump.
  bool receiveWithMoreReady(uint8_t& byte) { return ready_.takeWithMoreReady(byte); }
  // The same bytes, for a card that leaves them on the port bus.
  ReadyBytes& readyBytes() { return ready_; }
  // Whether the link also tells the port bus (portInputArrived) whenever that
  // happens, so that a card may leave a standing answer that says nothing waits.
  virtual bool arrivalsAnnounced() { return false; }
  virtual std::string portName() = 0;          // the host port it is bound to, resolved
  virtual MidiCableStatus status() { return MidiCableStatus(); }
  virtual uint64_t bytesLost() { return 0; }   // received bytes that could not be kept
  virtual MidiSendCounts sendCounts() { return MidiSendCounts(); }
  // The next message handed to the host port is spaced (HostMidiPort::sendSpaced).
  virtual void spaceNextMessage() {}
  // Waits up to waitMillis for the host's first answer (never beyond the time limit
  // of a start, after which the cable goes on waiting for the host by itself);
  // once known, it stays.
  virtual MidiPortAnswer settle(int waitMillis) {
    (void)waitMillis;
    return midiPortThere;
  }

 protected:
  // Bytes the link has ready for the card, taken without a call: a card reads them at
  // a status and a data read for every byte of a dump. A link that keeps none here
  // answers through the two calls below alone.
  ReadyBytes ready_;
  virtual bool receiveWaitingBeyondReady() = 0;   // nothing ready: may make more ready
  virtual bool receiveBeyondReady(uint8_t& byte) = 0;
};

// The host's end of a cable: a host MIDI port, opened by the host services.
// Received bytes are handed to the sink as the host delivers them (parts of an
// unfinished sysex too), on a thread of the host services.
using HostReceiveSink = void (*)(void* user, const uint8_t* bytes, size_t count);
// Runs on the host's thread after bytes arrived in a port that keeps its input; it
// may not wait or allocate.
using HostInputAnnouncer = void (*)();

struct HostMidiPort {
  virtual ~HostMidiPort() = default;
  // Exactly one complete message (or one piece of a long sysex) per call. Never
  // waits for the host: while the port is not there the message is dropped.
  virtual void send(const uint8_t* message, size_t size) = 0;
  // The same, for a message whose moment of hand-over was chosen (the end of a
  // pause): it reaches the port sendCounts().spacedDelayMicros after it, at the
  // moment that keeps its distance from the messages before it, never before them.
  virtual void sendSpaced(const uint8_t* message, size_t size) { send(message, size); }
  // A port text that makes another process reach the same peers: the ports in use, or,
  // for our own virtual ports, the ports they are connected to now.
  virtual std::string resolvedSpec() = 0;
  virtual MidiCableStatus status() = 0;
  virtual uint64_t bytesLost() = 0;   // lost on the host side before reaching the sink
  // A port that knows when each message left it (a JACK period) gives the line's
  // moment from that, on the host's monotonic clock; else 0, and the link counts
  // from the hand-over.
  virtual MidiSendCounts sendCounts() { return MidiSendCounts(); }
  // A port that keeps what it receives where the program's thread takes it
  // (takeInput) instead of handing it to the sink, and announces each arrival.
  // False: the port hands its input to the sink.
  virtual bool keepsInput(HostInputAnnouncer) { return false; }
  virtual size_t takeInput(uint8_t*, size_t) { return 0; }
  // As MidiLink::settle: the host port is being opened from the start; when the
  // outcome is first known, the lines that say what the cable waits for go to the
  // terminal.
  virtual MidiPortAnswer settle(int waitMillis) = 0;
};

using HostMidiOpener = HostMidiPort* (*)(const std::string& portText, const std::string& clientName,
                                         HostReceiveSink sink, void* user);
// How links reach host ports from now on; until it is set only "none" and "file:" links open.
void midiLinkUseHostPorts(HostMidiOpener opener);

// portSpec: "auto", "none", "virtual", a host port name, or "file:OUT[,IN]" (raw bytes
// written to OUT, read from IN; for tests). Returns nullptr when nothing can be opened.
MidiLink* openMidiLink(const std::string& portSpec, const std::string& clientName);
