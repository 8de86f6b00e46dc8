// The kernel's sequencer, through alsa-lib: nothing but the calls.
#include "platform/host/private/alsa_sequencer.h"

namespace {

// Wraps two alsa-lib sequencer clients behind the AlsaSequencer interface, one handle per role.
// The receiving handle, opened duplex, lists ports, queries and makes subscriptions, and reads
// events; the sending handle puts events out and counts who listens. A role must be opened before
// its calls do anything: a null slot makes them answer -1, -ENODEV, false or an empty list. The
// empty handler here keeps alsa-lib's own error messages off the program's screen.
void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

class KernelSequencer : public AlsaSequencer {
 public:
  KernelSequencer() { snd_lib_error_set_handler(silentAlsa); }
  ~KernelSequencer() override { close(); }

  bool open(AlsaClientRole role, const std::string& name) override {
    // A reference to the slot, so alsa-lib fills it directly; it goes back to null on failure
    // because the other methods take a non-null slot as an open client.
    snd_seq_t*& seq = seq_[role];
    int mode = role == alsaReceiving ? SND_SEQ_OPEN_DUPLEX : SND_SEQ_OPEN_OUTPUT;
    // With the nonblocking flag, reading without a waiting event or writing to a full queue
    // returns -EAGAIN instead of holding the thread.
    if (snd_seq_open(&seq, "default", mode, SND_SEQ_NONBLOCK) < 0) {
      seq = nullptr;
      return false;
    }
    snd_seq_set_client_name(seq, name.c_str());
    return true;
  }

  void close() override {
    // Each slot is nulled through the reference, so the destructor can call close again after an
    // explicit close.
    for (snd_seq_t*& seq : seq_) {
      if (seq) snd_seq_close(seq);
      seq = nullptr;
    }
  }

  int client(AlsaClientRole role) override { return seq_[role] ? snd_seq_client_id(seq_[role]) : -1; }

  int createPort(AlsaClientRole role, const char* name, unsigned capability, unsigned type) override {
    return seq_[role] ? snd_seq_create_simple_port(seq_[role], name, capability, type) : -1;
  }

  std::vector<AlsaPortInfo> ports() override {
    std::vector<AlsaPortInfo> all;
    snd_seq_t* seq = seq_[alsaReceiving];
    if (!seq) return all;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query looks for the next id above the one set, so -1 makes the walk begin at client 0.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
      AlsaPortInfo info;
      info.client = snd_seq_client_info_get_client(client);
      const char* clientName = snd_seq_client_info_get_name(client);
      info.clientName = clientName ? clientName : "";
      info.kernelClient = snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT;
      snd_seq_port_info_set_client(port, info.client);
      // Set back to -1 for each client, or the walk would go on from the previous client's last
      // port.
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq, port) >= 0) {
        info.port = snd_seq_port_info_get_port(port);
        const char* portName = snd_seq_port_info_get_name(port);
        info.portName = portName ? portName : "";
        info.capability = snd_seq_port_info_get_capability(port);
        info.type = snd_seq_port_info_get_type(port);
        // The list gets a copy; info keeps its client fields for this client's next port.
        all.push_back(info);
      }
    }
    return all;
  }

  bool connected(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) override {
    snd_seq_port_subscribe_t* subscription;
    snd_seq_port_subscribe_alloca(&subscription);
    snd_seq_port_subscribe_set_sender(subscription, &sender);
    snd_seq_port_subscribe_set_dest(subscription, &receiver);
    // An error from the query counts as not connected, the same as a missing subscription.
    return seq_[alsaReceiving] && snd_seq_get_port_subscription(seq_[alsaReceiving], subscription) == 0;
  }

  int connect(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) override {
    snd_seq_port_subscribe_t* subscription;
    snd_seq_port_subscribe_alloca(&subscription);
    snd_seq_port_subscribe_set_sender(subscription, &sender);
    snd_seq_port_subscribe_set_dest(subscription, &receiver);
    return seq_[alsaReceiving] ? snd_seq_subscribe_port(seq_[alsaReceiving], subscription) : -ENODEV;
  }

  std::vector<snd_seq_addr_t> connections(const snd_seq_addr_t& own, bool sending) override {
    std::vector<snd_seq_addr_t> peers;
    if (!seq_[alsaReceiving]) return peers;
    snd_seq_query_subscribe_t* query;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_query_subscribe_set_root(query, &own);
    // READ subscribers are the ports that read from own, thus its destinations; WRITE subscribers
    // are the ports that write to it, thus its sources.
    snd_seq_query_subscribe_set_type(query, sending ? SND_SEQ_QUERY_SUBS_READ : SND_SEQ_QUERY_SUBS_WRITE);
    snd_seq_query_subscribe_set_index(query, 0);
    while (snd_seq_query_port_subscribers(seq_[alsaReceiving], query) >= 0) {
      peers.push_back(*snd_seq_query_subscribe_get_addr(query));
      // The query returns one subscriber per index; the loop ends when the index passes the last
      // one and the call fails.
      snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
    }
    return peers;
  }

  int inputFd() override {
    struct pollfd descriptor;
    if (!seq_[alsaReceiving] || snd_seq_poll_descriptors(seq_[alsaReceiving], &descriptor, 1, POLLIN) != 1) return -1;
    return descriptor.fd;
  }

  int input(snd_seq_event_t*& event) override {
    // The event stays in alsa-lib's input buffer: the caller must not free it and must use it
    // before the next read.
    return seq_[alsaReceiving] ? snd_seq_event_input(seq_[alsaReceiving], &event) : -ENODEV;
  }

  int output(snd_seq_event_t& event) override {
    // Direct output bypasses the library's output buffer, so no drain call has to follow.
    return seq_[alsaSending] ? snd_seq_event_output_direct(seq_[alsaSending], &event) : -ENODEV;
  }

  int receivers(int port) override {
    snd_seq_port_info_t* info;
    snd_seq_port_info_alloca(&info);
    if (!seq_[alsaSending] || snd_seq_get_port_info(seq_[alsaSending], port, info) != 0) return -1;
    return snd_seq_port_info_get_read_use(info);
  }

 private:
  snd_seq_t* seq_[2] = {nullptr, nullptr};
};

}  // namespace

std::unique_ptr<AlsaSequencer> newKernelSequencer() { return std::unique_ptr<AlsaSequencer>(new KernelSequencer()); }

bool alsaSequencerAnswers() {
  // Set here too, because this probe can run before a KernelSequencer exists to install the
  // handler.
  snd_lib_error_set_handler(silentAlsa);
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(seq);
  return true;
}
