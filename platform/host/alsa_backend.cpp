// MIDI through the ALSA sequencer: a client "<program>" with port "out" and a client
// "<program> in" with port "in" (the second also makes the queries). Port names read
// as "client:port c:p", the form aconnect and other tools show. The calls into the
// sequencer are those of an AlsaSequencer (the kernel's, or a test's); what is
// decided about events, ports and writes is in alsa_events, alsa_ports and
// alsa_output.
#include "platform/host/private/alsa_events.h"
#include "platform/host/private/alsa_output.h"
#include "platform/host/private/alsa_ports.h"
#include "platform/host/private/alsa_sequencer.h"
#include "platform/host/private/midi_backend.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Capabilities are seen from the other client's side: our "in" port is writable because others
// write to it, our "out" port readable.
constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned portType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

class AlsaBackend : public MidiBackend {
 public:
  AlsaBackend(std::unique_ptr<AlsaSequencer> sequencer, const std::string& client)
      : seq_(std::move(sequencer)), name_(client) {}

  ~AlsaBackend() override {
    close();
    alsaCoderFree(coder_);
    alsaCoderFree(input_.coder);
  }

  void close() override {
    active_ = false;
    seq_->close();
    open_ = false;
  }

  const char* systemName() override { return "ALSA"; }
  std::string serverName() override { return "ALSA sequencer"; }

  bool open(bool wantOut, bool wantIn) override {
    if (!seq_->open(alsaReceiving, name_ + " in")) return false;
    open_ = true;
    if (wantIn) inPort_ = seq_->createPort(alsaReceiving, "in", writable, portType);
    if (wantOut && seq_->open(alsaSending, name_)) outPort_ = seq_->createPort(alsaSending, "out", readable, portType);
    alsaCoderMake(coder_);
    alsaCoderMake(input_.coder);
    active_ = seq_->client(alsaSending) >= 0 && outPort_ >= 0 && coder_.encoder;
    return true;
  }

  bool isOpen() override { return open_; }
  bool serverGone() override { return false; }   // the kernel's sequencer does not go away
  void forget() override {}

  std::string ownClient() override { return name_; }

  std::vector<std::string> ports(bool destination, bool hardwareOnly) override {
    if (!open_) return std::vector<std::string>();
    std::vector<int> own = {seq_->client(alsaReceiving), seq_->client(alsaSending)};
    return alsaOfferedPorts(seq_->ports(), destination, hardwareOnly, own);
  }

  std::string current(const std::string& name, bool destination) override {
    return alsaCurrentPort(name, ports(destination, false));
  }

  bool linked(const std::string& port, bool destination) override {
    snd_seq_addr_t sender, receiver;
    return connection(port, destination, sender, receiver) && seq_->connected(sender, receiver);
  }

  bool link(const std::string& port, bool destination) override {
    snd_seq_addr_t sender, receiver;
    if (!connection(port, destination, sender, receiver)) return false;
    int result = seq_->connect(sender, receiver);
    return result == 0 || result == -EBUSY;
  }

  std::vector<std::string> peers(bool destination) override {
    std::vector<std::string> names;
    snd_seq_addr_t own;
    if (!ownAddress(destination, own)) return names;
    std::vector<std::string> all = ports(destination, false);
    for (const snd_seq_addr_t& peer : seq_->connections(own, destination)) {
      std::string name = alsaPortAt(all, peer.client, peer.port);
      if (!name.empty()) names.push_back(name);
    }
    return names;
  }

  int inputFd() override { return open_ ? seq_->inputFd() : -1; }

  void readInput(HostReceiveSink sink, void* user) override {
    if (!open_) return;
    for (;;) {
      snd_seq_event_t* event = nullptr;
      int result = seq_->input(event);
      if (result == -ENOSPC) {
        lost_++;   // the sequencer's own input queue ran over: at least one event is gone
        continue;
      }
      if (result < 0 || !event) return;
      if (sink) alsaInputEvent(input_, *event, sink, user);
    }
  }

  uint64_t inputLost() override { return lost_; }

  void send(const uint8_t* message, size_t size) override {
    if (size == 0) return;
    handed_++;
    if (!active_ || !deliver(message, size)) {
      dropped_++;
      return;
    }
    delivered_++;
    deliveredBytes_ += size;
  }

  // As far as the sequencer tells: it took the event and our port has subscribers.
  MidiSendCounts sendCounts() override {
    MidiSendCounts counts;
    counts.counted = true;
    counts.dropped = dropped_;
    counts.delivered = delivered_;
    counts.deliveredBytes = deliveredBytes_;
    counts.handed = handed_;
    return counts;
  }

 private:
  // Delivered: our port has receivers, and the sequencer took the event (after
  // waiting a moment for room).
  bool deliver(const uint8_t* message, size_t size) {
    snd_seq_event_t event;
    if (!alsaEventFromMessage(coder_, message, size, event)) return false;
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(outPort_));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    int receivers = seq_->receivers(outPort_);
    if (receivers <= 0) return false;
    int result = alsaWriteRetried([&] { return seq_->output(event); }, receivers == 1,
                                  [](int micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); });
    return result >= 0;
  }

  bool ownAddress(bool destination, snd_seq_addr_t& own) {
    int client = seq_->client(destination ? alsaSending : alsaReceiving);
    int port = destination ? outPort_ : inPort_;
    if (client < 0 || port < 0) return false;
    own.client = static_cast<unsigned char>(client);
    own.port = static_cast<unsigned char>(port);
    return true;
  }

  // The connection from our output to port, or from port to our input.
  bool connection(const std::string& port, bool destination, snd_seq_addr_t& sender, snd_seq_addr_t& receiver) {
    snd_seq_addr_t own, peer;
    int client, number;
    if (!ownAddress(destination, own) || !alsaAddressOf(port, client, number)) return false;
    peer.client = static_cast<unsigned char>(client);
    peer.port = static_cast<unsigned char>(number);
    sender = destination ? own : peer;
    receiver = destination ? peer : own;
    return true;
  }

  std::unique_ptr<AlsaSequencer> seq_;
  std::string name_;
  bool open_ = false;                                  // the bridge's thread's
  int outPort_ = -1, inPort_ = -1;
  AlsaCoder coder_;      // the program's thread's, for sending
  AlsaInput input_;      // the bridge's thread's
  std::atomic<bool> active_{false};
  std::atomic<uint64_t> lost_{0};
  std::atomic<uint64_t> handed_{0}, delivered_{0}, deliveredBytes_{0}, dropped_{0};   // the program's thread
};

}  // namespace

std::unique_ptr<MidiBackend> newAlsaBackendOn(std::unique_ptr<AlsaSequencer> sequencer, const std::string& client) {
  return std::unique_ptr<MidiBackend>(new AlsaBackend(std::move(sequencer), client));
}

std::unique_ptr<MidiBackend> newAlsaBackend(const std::string& client) {
  return newAlsaBackendOn(newKernelSequencer(), client);
}
