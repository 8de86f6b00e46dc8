// MIDI through a JACK server, straight on the JACK library: one client of ours,
// named after the program, with an output port "out" and an input port "in".
// The program's messages reach JACK's process thread through a lock-free ring and
// leave in the next period, where each is counted as delivered (our port reaches a
// peer) or dropped (it reaches none). A message sent at once goes at the period's
// first free frame; a spaced one at the frame of its hand-over one period later
// (jack_placement.h), so that it leaves as far from the one before it as it was
// handed over, and waits in the ring when that frame is in the next period. What arrives is copied in JACK's process thread into
// another ring as it comes (parts of an unfinished sysex too), which the
// program's thread reads itself (keepsInput), or else the bridge's thread.
#include "platform/host/private/jack_placement.h"
#include "platform/host/private/midi_backend.h"
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t outRingSize = 256 * 1024;     // messages waiting for the next period
constexpr size_t inRingSize = 4 * 1024 * 1024; // bytes received, waiting for the program
// A message in the out ring: its length (2 bytes), whether it is spaced (1), the
// moment it was handed over (8), then its bytes.
constexpr size_t headerSize = 11;
constexpr size_t maxMessageSize = 4096;        // the longest message sent (sysex comes in pieces)
constexpr int drainWaitMillis = 500;           // at the end, for the last messages to leave
// A process thread that has not run for this long belongs to a server that does not
// run (stopped, hung): messages are dropped, not kept for when it runs again.
constexpr uint64_t stalledMicros = 1000000;

uint64_t steadyMicros() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void silentJack(const char*) {}

class JackBackend : public MidiBackend {
 public:
  explicit JackBackend(const std::string& client) : name_(client) {
    jack_set_error_function(silentJack);
    jack_set_info_function(silentJack);
    outRing_ = jack_ringbuffer_create(outRingSize);
    inRing_ = jack_ringbuffer_create(inRingSize);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }

  ~JackBackend() override {
    close();
    // A client of a dead server is left as it is: closing it could wait on the server.
    if (!client_) {
      jack_ringbuffer_free(outRing_);
      jack_ringbuffer_free(inRing_);
    }
    if (wake_ >= 0) ::close(wake_);
  }

  void close() override {
    if (!client_ || gone_) return;
    // What the program sent last leaves before the client goes (emptied in one
    // period, taken from the port by its peers in the next).
    int waited = 0;
    for (; active_ && jack_ringbuffer_read_space(outRing_) > 0 && waited < drainWaitMillis; waited++) ::usleep(1000);
    for (uint64_t from = periods_; active_ && periods_ < from + 2 && waited < drainWaitMillis; waited++) ::usleep(1000);
    active_ = false;
    jack_client_close(client_);
    client_ = nullptr;
    out_ = in_ = nullptr;
  }

  const char* systemName() override { return "JACK"; }

  std::string serverName() override {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    return server && *server ? server : "default";
  }

  bool open(bool wantOut, bool wantIn) override {
    jack_status_t status;
    jack_client_t* client = jack_client_open(name_.c_str(), JackNoStartServer, &status);
    if (!client) return false;
    gone_ = false;
    jack_on_info_shutdown(client, &JackBackend::shutdown, this);
    jack_set_process_callback(client, &JackBackend::process, this);
    out_ = wantOut ? jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0) : nullptr;
    in_ = wantIn ? jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0) : nullptr;
    // Messages from before a restart are not sent to the new server.
    dropWaitingMessages();
    client_ = client;
    if (jack_activate(client) != 0) {
      jack_client_close(client);
      client_ = nullptr;
      return false;
    }
    periodAt_ = steadyMicros();
    periodMicros_ = periodLength(jack_get_buffer_size(client));
    active_ = true;
    return true;
  }

  bool isOpen() override { return client_ != nullptr; }
  bool serverGone() override { return gone_; }

  void forget() override {
    active_ = false;
    client_ = nullptr;
    out_ = in_ = nullptr;
  }

  std::string ownClient() override { return client_ ? jack_get_client_name(client_) : name_; }

  std::vector<std::string> ports(bool destination, bool hardwareOnly) override {
    std::vector<std::string> names;
    if (!client_) return names;
    unsigned long flags = destination ? JackPortIsInput : JackPortIsOutput;
    if (hardwareOnly) flags |= JackPortIsPhysical;
    const char** list = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!list) return names;
    std::string own = ownClient() + ":";
    for (const char** p = list; *p; p++)
      if (std::strncmp(*p, own.c_str(), own.size()) != 0) names.push_back(*p);
    jack_free(list);
    return names;
  }

  std::string current(const std::string& name, bool) override {
    return client_ && jack_port_by_name(client_, name.c_str()) ? name : std::string();
  }

  bool linked(const std::string& port, bool destination) override {
    jack_port_t* own = destination ? out_ : in_;
    return own && jack_port_connected_to(own, port.c_str());
  }

  bool link(const std::string& port, bool destination) override {
    jack_port_t* own = destination ? out_ : in_;
    if (!own) return false;
    int result = destination ? jack_connect(client_, jack_port_name(own), port.c_str())
                             : jack_connect(client_, port.c_str(), jack_port_name(own));
    return result == 0 || result == EEXIST;
  }

  std::vector<std::string> peers(bool destination) override {
    std::vector<std::string> names;
    jack_port_t* own = destination ? out_ : in_;
    if (!own) return names;
    const char** list = jack_port_get_all_connections(client_, own);
    if (!list) return names;
    for (const char** p = list; *p; p++) names.push_back(*p);
    jack_free(list);
    return names;
  }

  int inputFd() override { return wake_; }

  void readInput(HostReceiveSink sink, void* user) override {
    uint64_t signals;
    if (::read(wake_, &signals, sizeof signals) < 0 && errno != EAGAIN) return;
    std::lock_guard<std::mutex> lock(readerMutex_);
    if (announce_.load()) return;   // the program reads the ring now
    jack_ringbuffer_data_t parts[2];
    for (;;) {
      jack_ringbuffer_get_read_vector(inRing_, parts);
      size_t total = parts[0].len + parts[1].len;
      if (total == 0) return;
      for (const jack_ringbuffer_data_t& part : parts)
        if (part.len && sink) sink(user, reinterpret_cast<const uint8_t*>(part.buf), part.len);
      jack_ringbuffer_read_advance(inRing_, total);
    }
  }

  uint64_t inputLost() override { return lost_; }

  // Once it returns the bridge's thread reads nothing more (it may have been reading).
  bool keepsInput(HostInputAnnouncer announce) override {
    std::lock_guard<std::mutex> lock(readerMutex_);
    announce_.store(announce);
    return true;
  }

  // The ring's one reader, once keepsInput was called: the program's thread.
  size_t takeInput(uint8_t* out, size_t max) override {
    return jack_ringbuffer_read(inRing_, reinterpret_cast<char*>(out), max);
  }

  void send(const uint8_t* message, size_t size) override { put(message, size, false); }
  void sendSpaced(const uint8_t* message, size_t size) override { put(message, size, true); }

  MidiSendCounts sendCounts() override {
    MidiSendCounts counts;
    counts.counted = true;
    // The outcomes first: the messages handed, read last, are at least as many.
    counts.dropped = dropped_;
    counts.delivered = delivered_;
    counts.deliveredBytes = deliveredBytes_;
    counts.lineFreeAtMicros = lineFreeAt_;   // written before the delivery it follows is counted
    counts.spacedDelayMicros = periodMicros_;
    bool running = active_;
    counts.handed = handed_;
    // A server that went away takes no more from the ring: what waits there is lost
    // (and counted so when the ring is emptied for the next server).
    if (!running) counts.dropped = counts.handed - counts.delivered;
    return counts;
  }

 private:
  void put(const uint8_t* message, size_t size, bool spaced) {
    if (size == 0) return;
    handed_++;   // before the ring holds it: what is on its way is never below zero
    // Not sent: no server, too long, a server that does not run, or one that is not
    // keeping up.
    if (!active_ || size > maxMessageSize ||
        steadyMicros() - periodAt_.load(std::memory_order_relaxed) > stalledMicros ||
        jack_ringbuffer_write_space(outRing_) < headerSize + size) {
      dropped_++;
      return;
    }
    // One write, so that the process thread never sees a length without its bytes.
    uint8_t entry[headerSize + maxMessageSize];
    entry[0] = static_cast<uint8_t>(size & 0xFF);
    entry[1] = static_cast<uint8_t>(size >> 8);
    entry[2] = spaced ? 1 : 0;
    uint64_t handedAt = steadyMicros();
    std::memcpy(entry + 3, &handedAt, sizeof handedAt);
    std::memcpy(entry + headerSize, message, size);
    jack_ringbuffer_write(outRing_, reinterpret_cast<const char*>(entry), headerSize + size);
  }

  uint64_t periodLength(jack_nframes_t frames) {
    jack_nframes_t rate = client_ ? jack_get_sample_rate(client_) : 0;
    return rate ? uint64_t(frames) * 1000000 / rate : 0;
  }

  static void shutdown(jack_status_t, const char*, void* self) {
    JackBackend* b = static_cast<JackBackend*>(self);
    b->active_ = false;
    b->gone_ = true;
  }

  static int process(jack_nframes_t frames, void* self) {
    static_cast<JackBackend*>(self)->period(frames);
    return 0;
  }

  // The size of the message at the ring's head; 0 when no whole message waits.
  // wantedAt: the moment it is to leave (0: at once).
  size_t waitingMessageSize(uint64_t* wantedAt = nullptr) {
    uint8_t header[headerSize];
    if (jack_ringbuffer_peek(outRing_, reinterpret_cast<char*>(header), headerSize) < headerSize) return 0;
    size_t size = header[0] | size_t(header[1]) << 8;
    if (wantedAt) {
      uint64_t handedAt;
      std::memcpy(&handedAt, header + 3, sizeof handedAt);
      *wantedAt = header[2] ? handedAt + periodMicros_.load(std::memory_order_relaxed) : 0;
    }
    return jack_ringbuffer_read_space(outRing_) >= headerSize + size ? size : 0;
  }

  // This period's frames on the steady clock: JACK's own moments of this period
  // and the next, moved onto it; the period from now when JACK cannot tell.
  JackPeriodTimes periodTimes(jack_nframes_t frames, uint64_t now) {
    JackPeriodTimes times{now, now + periodMicros_.load(std::memory_order_relaxed), frames};
    jack_nframes_t firstFrame;
    jack_time_t start, next;
    float periodUsecs;
    if (jack_get_cycle_times(client_, &firstFrame, &start, &next, &periodUsecs) == 0 && next > start) {
      int64_t skew = int64_t(now) - int64_t(jack_get_time());
      times.startMicros = uint64_t(int64_t(start) + skew);
      times.nextMicros = uint64_t(int64_t(next) + skew);
    }
    return times;
  }

  // Only while no process thread reads the ring (before activation).
  void dropWaitingMessages() {
    for (size_t size; (size = waitingMessageSize()) > 0;) {
      jack_ringbuffer_read_advance(outRing_, headerSize + size);
      dropped_++;
    }
    jack_ringbuffer_read_advance(outRing_, jack_ringbuffer_read_space(outRing_));
  }

  void period(jack_nframes_t frames) {
    periods_++;
    uint64_t now = steadyMicros();
    periodAt_.store(now, std::memory_order_relaxed);
    uint64_t length = periodLength(frames);
    if (length) periodMicros_.store(length, std::memory_order_relaxed);
    if (out_) {
      void* buffer = jack_port_get_buffer(out_, frames);
      jack_midi_clear_buffer(buffer);
      // A port that reaches no peer delivers nothing: its messages are dropped.
      bool reachesPeer = jack_ringbuffer_read_space(outRing_) > 0 && jack_port_connected(out_) > 0;
      JackPeriodTimes times = reachesPeer ? periodTimes(frames, now) : JackPeriodTimes();
      uint32_t lastFrame = 0;
      uint64_t wantedAt;
      for (size_t size; (size = waitingMessageSize(&wantedAt)) > 0;) {
        if (!reachesPeer) {
          jack_ringbuffer_read_advance(outRing_, headerSize + size);
          dropped_++;
          continue;
        }
        JackEventPlace place = placeJackEvent(times, wantedAt, lastFrame);
        if (!place.inThisPeriod) break;   // it and all behind it wait for the next period
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, place.frame, size);
        if (!event) break;   // this period is full: the rest goes in the next
        lastFrame = place.frame;
        jack_ringbuffer_read_advance(outRing_, headerSize);
        jack_ringbuffer_read(outRing_, reinterpret_cast<char*>(event), size);
        // A line behind the port takes each event at its frame's moment, or once the
        // one before it is through.
        uint64_t lineFree = lineFreeAt_.load(std::memory_order_relaxed);
        lineFreeAt_.store((lineFree > place.atMicros ? lineFree : place.atMicros) + size * midiByteMicros);
        delivered_++;
        deliveredBytes_ += size;
      }
    }
    if (in_) {
      void* buffer = jack_port_get_buffer(in_, frames);
      uint32_t count = jack_midi_get_event_count(buffer);
      bool any = false;
      for (uint32_t i = 0; i < count; i++) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        size_t kept = jack_ringbuffer_write(inRing_, reinterpret_cast<const char*>(event.buffer), event.size);
        lost_ += event.size - kept;
        any = true;
      }
      if (any) {
        if (HostInputAnnouncer announce = announce_.load()) {
          announce();
        } else {
          uint64_t one = 1;
          ssize_t ignored = ::write(wake_, &one, sizeof one);
          (void)ignored;
        }
      }
    }
  }

  std::string name_;
  jack_client_t* client_ = nullptr;
  jack_port_t* out_ = nullptr;
  jack_port_t* in_ = nullptr;
  jack_ringbuffer_t* outRing_;
  jack_ringbuffer_t* inRing_;
  int wake_;
  std::atomic<bool> active_{false};
  std::atomic<bool> gone_{false};
  std::atomic<uint64_t> lost_{0};
  std::atomic<uint64_t> periods_{0};
  std::atomic<uint64_t> periodAt_{0};   // when the process thread last ran
  std::atomic<uint64_t> periodMicros_{0};   // a period's length: the delay of a spaced message
  std::atomic<uint64_t> handed_{0};      // the program's thread
  std::atomic<uint64_t> delivered_{0};   // the process thread
  std::atomic<uint64_t> deliveredBytes_{0};
  std::atomic<uint64_t> lineFreeAt_{0};  // the process thread: a line behind our port (steadyMicros)
  std::atomic<uint64_t> dropped_{0};     // any of them
  std::atomic<HostInputAnnouncer> announce_{nullptr};   // set: the program takes the input itself
  std::mutex readerMutex_;                      // the bridge's reading against keepsInput
};

}  // namespace

std::unique_ptr<MidiBackend> newJackBackend(const std::string& client) {
  return std::unique_ptr<MidiBackend>(new JackBackend(client));
}
