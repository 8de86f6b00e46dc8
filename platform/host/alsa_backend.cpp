// MIDI through the ALSA sequencer, straight on alsa-lib: a client "<program>" with
// port "out" and a client "<program> in" with port "in" (the second also makes the
// queries). Only the calls into the kernel's sequencer are made here; what is
// decided about events, ports and writes is in alsa_events, alsa_ports and
// alsa_output, which need no sequencer.
#include "platform/host/private/alsa_events.h"
#include "platform/host/private/alsa_output.h"
#include "platform/host/private/alsa_ports.h"
#include "platform/host/private/midi_backend.h"
#include <alsa/asoundlib.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned portType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

class AlsaBackend : public MidiBackend {
 public:
  explicit AlsaBackend(const std::string& client) : name_(client) { snd_lib_error_set_handler(silentAlsa); }

  ~AlsaBackend() override {
    close();
    alsaCoderFree(coder_);
    alsaCoderFree(input_.coder);
  }

  void close() override {
    active_ = false;
    if (outSeq_) snd_seq_close(outSeq_);
    if (inSeq_) snd_seq_close(inSeq_);
    outSeq_ = inSeq_ = nullptr;
  }

  const char* systemName() override { return "ALSA"; }
  std::string serverName() override { return "ALSA sequencer"; }

  bool open(bool wantOut, bool wantIn) override {
    if (snd_seq_open(&inSeq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
      inSeq_ = nullptr;
      return false;
    }
    snd_seq_set_client_name(inSeq_, (name_ + " in").c_str());
    if (wantIn) inPort_ = snd_seq_create_simple_port(inSeq_, "in", writable, portType);
    if (wantOut && snd_seq_open(&outSeq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) >= 0) {
      snd_seq_set_client_name(outSeq_, name_.c_str());
      outPort_ = snd_seq_create_simple_port(outSeq_, "out", readable, portType);
    } else {
      outSeq_ = nullptr;
    }
    alsaCoderMake(coder_);
    alsaCoderMake(input_.coder);
    active_ = outSeq_ && outPort_ >= 0 && coder_.encoder;
    return true;
  }

  bool isOpen() override { return inSeq_ != nullptr; }
  bool serverGone() override { return false; }   // the kernel's sequencer does not go away
  void forget() override {}

  std::string ownClient() override { return name_; }

  std::vector<std::string> ports(bool destination, bool hardwareOnly) override {
    if (!inSeq_) return std::vector<std::string>();
    std::vector<int> own = {snd_seq_client_id(inSeq_)};
    if (outSeq_) own.push_back(snd_seq_client_id(outSeq_));
    return alsaOfferedPorts(allPorts(), destination, hardwareOnly, own);
  }

  std::string current(const std::string& name, bool destination) override {
    return alsaCurrentPort(name, ports(destination, false));
  }

  bool linked(const std::string& port, bool destination) override {
    snd_seq_port_subscribe_t* subscription;
    snd_seq_port_subscribe_alloca(&subscription);
    if (!describe(port, destination, subscription)) return false;
    return snd_seq_get_port_subscription(inSeq_, subscription) == 0;
  }

  bool link(const std::string& port, bool destination) override {
    snd_seq_port_subscribe_t* subscription;
    snd_seq_port_subscribe_alloca(&subscription);
    if (!describe(port, destination, subscription)) return false;
    int result = snd_seq_subscribe_port(inSeq_, subscription);
    return result == 0 || result == -EBUSY;
  }

  std::vector<std::string> peers(bool destination) override {
    std::vector<std::string> names;
    snd_seq_addr_t own;
    if (!ownAddress(destination, own)) return names;
    std::vector<std::string> all = ports(destination, false);
    snd_seq_query_subscribe_t* query;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_query_subscribe_set_root(query, &own);
    snd_seq_query_subscribe_set_type(query, destination ? SND_SEQ_QUERY_SUBS_READ : SND_SEQ_QUERY_SUBS_WRITE);
    snd_seq_query_subscribe_set_index(query, 0);
    while (snd_seq_query_port_subscribers(inSeq_, query) >= 0) {
      const snd_seq_addr_t* peer = snd_seq_query_subscribe_get_addr(query);
      std::string name = alsaPortAt(all, peer->client, peer->port);
      if (!name.empty()) names.push_back(name);
      snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
    }
    return names;
  }

  int inputFd() override {
    if (!inSeq_) return -1;
    struct pollfd descriptor;
    if (snd_seq_poll_descriptors(inSeq_, &descriptor, 1, POLLIN) != 1) return -1;
    return descriptor.fd;
  }

  void readInput(HostReceiveSink sink, void* user) override {
    if (!inSeq_) return;
    for (;;) {
      snd_seq_event_t* event = nullptr;
      int result = snd_seq_event_input(inSeq_, &event);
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
  // Delivered: the sequencer took the event (after waiting a moment for room) and
  // our port has subscribers.
  bool deliver(const uint8_t* message, size_t size) {
    snd_seq_event_t event;
    if (!alsaEventFromMessage(coder_, message, size, event)) return false;
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(outPort_));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    int subscribers = ourSubscribers();
    if (subscribers <= 0) return false;
    int result = alsaWriteRetried([&] { return snd_seq_event_output_direct(outSeq_, &event); }, subscribers == 1,
                                  [](int micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); });
    return result >= 0;
  }

  // How many ports our output port is connected to; -1 when the sequencer does not say.
  int ourSubscribers() {
    snd_seq_port_info_t* info;
    snd_seq_port_info_alloca(&info);
    if (snd_seq_get_port_info(outSeq_, outPort_, info) != 0) return -1;
    return snd_seq_port_info_get_read_use(info);
  }

  // Every port of every client, as the sequencer describes them now.
  std::vector<AlsaPortInfo> allPorts() {
    std::vector<AlsaPortInfo> all;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(inSeq_, client) >= 0) {
      AlsaPortInfo info;
      info.client = snd_seq_client_info_get_client(client);
      const char* clientName = snd_seq_client_info_get_name(client);
      info.clientName = clientName ? clientName : "";
      info.kernelClient = snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT;
      snd_seq_port_info_set_client(port, info.client);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(inSeq_, port) >= 0) {
        info.port = snd_seq_port_info_get_port(port);
        const char* portName = snd_seq_port_info_get_name(port);
        info.portName = portName ? portName : "";
        info.capability = snd_seq_port_info_get_capability(port);
        info.type = snd_seq_port_info_get_type(port);
        all.push_back(info);
      }
    }
    return all;
  }

  bool ownAddress(bool destination, snd_seq_addr_t& own) {
    snd_seq_t* seq = destination ? outSeq_ : inSeq_;
    int port = destination ? outPort_ : inPort_;
    if (!seq || port < 0) return false;
    own.client = static_cast<unsigned char>(snd_seq_client_id(seq));
    own.port = static_cast<unsigned char>(port);
    return true;
  }

  // The connection from our output to port, or from port to our input.
  bool describe(const std::string& port, bool destination, snd_seq_port_subscribe_t* subscription) {
    snd_seq_addr_t own, peer;
    int client, number;
    if (!ownAddress(destination, own) || !alsaAddressOf(port, client, number)) return false;
    peer.client = static_cast<unsigned char>(client);
    peer.port = static_cast<unsigned char>(number);
    snd_seq_port_subscribe_set_sender(subscription, destination ? &own : &peer);
    snd_seq_port_subscribe_set_dest(subscription, destination ? &peer : &own);
    return true;
  }

  std::string name_;
  snd_seq_t* outSeq_ = nullptr;
  snd_seq_t* inSeq_ = nullptr;
  int outPort_ = -1, inPort_ = -1;
  AlsaCoder coder_;      // the program's thread's, for sending
  AlsaInput input_;      // the bridge's thread's
  std::atomic<bool> active_{false};
  std::atomic<uint64_t> lost_{0};
  std::atomic<uint64_t> handed_{0}, delivered_{0}, deliveredBytes_{0}, dropped_{0};   // the program's thread
};

}  // namespace

std::unique_ptr<MidiBackend> newAlsaBackend(const std::string& client) {
  return std::unique_ptr<MidiBackend>(new AlsaBackend(client));
}

bool alsaSequencerAnswers() {
  snd_lib_error_set_handler(silentAlsa);
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(seq);
  return true;
}
