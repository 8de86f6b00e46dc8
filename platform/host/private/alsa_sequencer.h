// The calls the ALSA backend makes into the kernel's sequencer, each a thin cover
// of its snd_seq_* call: the kernel's (newKernelSequencer) or, in tests, a
// sequencer of their own. Two clients of ours: the receiving one, which also makes
// the queries and the connections, and the sending one.
#pragma once
#include "platform/host/private/alsa_ports.h"
#include "platform/host/private/midi_backend.h"
#include <alsa/asoundlib.h>
#include <memory>
#include <string>
#include <vector>

enum AlsaClientRole { alsaReceiving = 0, alsaSending = 1 };

class AlsaSequencer {
 public:
  virtual ~AlsaSequencer() = default;
  // Opens the client without blocking (the receiving one duplex); false when the
  // sequencer is not there.
  virtual bool open(AlsaClientRole role, const std::string& name) = 0;
  virtual void close() = 0;                                  // both clients
  virtual int client(AlsaClientRole role) = 0;               // its number; -1 while not open
  virtual int createPort(AlsaClientRole role, const char* name, unsigned capability, unsigned type) = 0;
  virtual std::vector<AlsaPortInfo> ports() = 0;             // every port of every client
  virtual bool connected(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) = 0;
  virtual int connect(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) = 0;
  // The ports own sends to (sending) or receives from.
  virtual std::vector<snd_seq_addr_t> connections(const snd_seq_addr_t& own, bool sending) = 0;
  virtual int inputFd() = 0;                                 // -1 when there is none
  // As snd_seq_event_input on the receiving client: 1 or more with an event, -EAGAIN
  // when none waits, -ENOSPC after input was lost.
  virtual int input(snd_seq_event_t*& event) = 0;
  // As snd_seq_event_output_direct on the sending client.
  virtual int output(snd_seq_event_t& event) = 0;
  virtual int receivers(int port) = 0;                       // of the sending client's port; -1: not known
};

std::unique_ptr<AlsaSequencer> newKernelSequencer();
std::unique_ptr<MidiBackend> newAlsaBackendOn(std::unique_ptr<AlsaSequencer> sequencer, const std::string& client);
