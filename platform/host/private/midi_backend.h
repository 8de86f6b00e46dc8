// Internal to the host services: a host MIDI system as the MIDI bridge drives it.
// Every call may wait as long as the host system does, so only the bridge's own
// thread makes them, except send(), which the program's thread makes and which
// never waits.
#pragma once
#include "platform/machine/midi_link.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  virtual const char* systemName() = 0;      // "ALSA", "JACK"
  virtual std::string serverName() = 0;      // the server or device the system is reached through
  // Our client with an output port ("out") and an input port ("in") as wanted;
  // false when the system does not answer.
  virtual bool open(bool wantOut, bool wantIn) = 0;
  virtual bool isOpen() = 0;
  virtual bool serverGone() = 0;             // went away since open(): forget() next
  virtual void forget() = 0;                 // drops the clients of a dead server without calling it
  virtual void close() = 0;                  // our clients go (after the last messages left)
  virtual std::string ownClient() = 0;       // our client's name as the system shows it

  // Ports of others, by the names users see: those we can send to (destination)
  // or receive from; hardware ports only when asked.
  virtual std::vector<std::string> ports(bool destination, bool hardwareOnly) = 0;
  // The port now standing for a name found earlier ("" when it is gone).
  virtual std::string current(const std::string& name, bool destination) = 0;
  virtual bool linked(const std::string& port, bool destination) = 0;   // our port is connected to it
  virtual bool link(const std::string& port, bool destination) = 0;
  virtual std::vector<std::string> peers(bool destination) = 0;         // what our port is connected to

  // Input: inputFd() turns readable when input waits; readInput hands it all on.
  virtual int inputFd() = 0;
  virtual void readInput(HostReceiveSink sink, void* user) = 0;
  virtual uint64_t inputLost() = 0;
  // Or, as HostMidiPort::keepsInput: the program's thread takes the input itself
  // (takeInput), and inputFd() never turns readable.
  virtual bool keepsInput(HostInputAnnouncer) { return false; }
  virtual size_t takeInput(uint8_t*, size_t) { return 0; }

  // The program's thread: one message; dropped while our output port is not there.
  virtual void send(const uint8_t* message, size_t size) = 0;
  // As HostMidiPort::sendSpaced; a backend that places no message later sends it at once.
  virtual void sendSpaced(const uint8_t* message, size_t size) { send(message, size); }
  // What became of the messages given to send(); any thread, never waits.
  virtual MidiSendCounts sendCounts() = 0;
};

// As hostMidiOpen, on a backend made already; wanted is portText without its
// "alsa:" or "jack:".
HostMidiPort* hostMidiOpenOn(std::unique_ptr<MidiBackend> backend, const std::string& wanted,
                             const std::string& portText, HostReceiveSink sink, void* user);

std::unique_ptr<MidiBackend> newJackBackend(const std::string& client);
std::unique_ptr<MidiBackend> newAlsaBackend(const std::string& client);
bool alsaSequencerAnswers();   // never waits: the sequencer is a kernel device
