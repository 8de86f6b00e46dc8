// MIDI through the ALSA sequencer, straight on alsa-lib: a client "<program>" with
// port "out" and a client "<program> in" with port "in" (the second also makes the
// queries). Port names read as "client:port c:p", the form aconnect and other
// tools show. Input is taken event by event as the sequencer delivers it: the
// pieces of a long sysex as they come, other events turned back into their bytes.
#include "platform/host/private/midi_backend.h"
#include <alsa/asoundlib.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t encoderSize = 16;   // bytes of one channel or system message, at most
constexpr size_t decodeSize = 512;

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned portType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

// ALSA names end in " client:port", and the numbers change when a device is plugged
// in again; ports are recognised by the name before them.
std::string withoutAddress(const std::string& name) {
  size_t space = name.rfind(' ');
  if (space == std::string::npos) return name;
  std::string tail = name.substr(space + 1);
  size_t colon = tail.find(':');
  bool digits = colon != std::string::npos && colon > 0 && colon + 1 < tail.size();
  for (size_t i = 0; digits && i < tail.size(); i++) digits = i == colon || std::isdigit(static_cast<unsigned char>(tail[i]));
  return digits ? name.substr(0, space) : name;
}

bool addressOf(const std::string& name, snd_seq_addr_t& address) {
  size_t space = name.rfind(' ');
  int client, port;
  if (space == std::string::npos || std::sscanf(name.c_str() + space + 1, "%d:%d", &client, &port) != 2) return false;
  address.client = static_cast<unsigned char>(client);
  address.port = static_cast<unsigned char>(port);
  return true;
}

class AlsaBackend : public MidiBackend {
 public:
  explicit AlsaBackend(const std::string& client) : name_(client) { snd_lib_error_set_handler(silentAlsa); }

  ~AlsaBackend() override {
    close();
    if (encoder_) snd_midi_event_free(encoder_);
    if (decoder_) snd_midi_event_free(decoder_);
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
    snd_midi_event_new(encoderSize, &encoder_);
    snd_midi_event_new(decodeSize, &decoder_);
    if (decoder_) snd_midi_event_no_status(decoder_, 1);
    active_ = outSeq_ && outPort_ >= 0 && encoder_;
    return true;
  }

  bool isOpen() override { return inSeq_ != nullptr; }
  bool serverGone() override { return false; }   // the kernel's sequencer does not go away
  void forget() override {}

  std::string ownClient() override { return name_; }

  std::vector<std::string> ports(bool destination, bool hardwareOnly) override {
    std::vector<std::string> names;
    if (!inSeq_) return names;
    int ownIn = snd_seq_client_id(inSeq_), ownOut = outSeq_ ? snd_seq_client_id(outSeq_) : -1;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(inSeq_, client) >= 0) {
      int id = snd_seq_client_info_get_client(client);
      const char* clientName = snd_seq_client_info_get_name(client);
      if (id == 0 || id == ownIn || id == ownOut) continue;
      if (hardwareOnly && (snd_seq_client_info_get_type(client) != SND_SEQ_KERNEL_CLIENT ||
                           (clientName && std::strstr(clientName, "Midi Through"))))
        continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(inSeq_, port) >= 0) {
        unsigned caps = snd_seq_port_info_get_capability(port);
        unsigned type = snd_seq_port_info_get_type(port);
        unsigned need = destination ? writable : readable;
        if ((caps & need) != need || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
        if (!(type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION)))
          continue;
        names.push_back(std::string(clientName ? clientName : "") + ":" + snd_seq_port_info_get_name(port) + " " +
                        std::to_string(id) + ":" + std::to_string(snd_seq_port_info_get_port(port)));
      }
    }
    return names;
  }

  std::string current(const std::string& name, bool destination) override {
    std::string stable = withoutAddress(name);
    for (const std::string& n : ports(destination, false))
      if (n == name || withoutAddress(n) == stable) return n;
    return std::string();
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
      std::string address = " " + std::to_string(peer->client) + ":" + std::to_string(peer->port);
      for (const std::string& n : all)
        if (n.size() > address.size() && n.compare(n.size() - address.size(), std::string::npos, address) == 0)
          names.push_back(n);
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
      if (!sink) continue;
      if (event->type == SND_SEQ_EVENT_SYSEX) {
        sink(user, static_cast<const uint8_t*>(event->data.ext.ptr), event->data.ext.len);
      } else if (decoder_) {
        unsigned char bytes[decodeSize];
        long n = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
        if (n > 0) sink(user, bytes, static_cast<size_t>(n));
      }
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
  bool deliver(const uint8_t* message, size_t size) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    if (message[0] == 0xF0 || message[0] < 0x80) {   // a sysex or a later piece of one
      snd_seq_ev_set_sysex(&event, static_cast<unsigned>(size), const_cast<uint8_t*>(message));
    } else {
      snd_midi_event_reset_encode(encoder_);
      if (snd_midi_event_encode(encoder_, message, static_cast<long>(size), &event) <= 0 ||
          event.type == SND_SEQ_EVENT_NONE)
        return false;
    }
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(outPort_));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    if (snd_seq_event_output_direct(outSeq_, &event) < 0) return false;
    snd_seq_port_info_t* info;
    snd_seq_port_info_alloca(&info);
    return snd_seq_get_port_info(outSeq_, outPort_, info) == 0 && snd_seq_port_info_get_read_use(info) > 0;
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
    if (!ownAddress(destination, own) || !addressOf(port, peer)) return false;
    snd_seq_port_subscribe_set_sender(subscription, destination ? &own : &peer);
    snd_seq_port_subscribe_set_dest(subscription, destination ? &peer : &own);
    return true;
  }

  std::string name_;
  snd_seq_t* outSeq_ = nullptr;
  snd_seq_t* inSeq_ = nullptr;
  int outPort_ = -1, inPort_ = -1;
  snd_midi_event_t* encoder_ = nullptr;
  snd_midi_event_t* decoder_ = nullptr;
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
