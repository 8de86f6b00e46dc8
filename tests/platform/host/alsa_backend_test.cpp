// The ALSA backend and the MIDI bridge on a sequencer of the test's own in place of
// the kernel's: ports listed, connected and found again when they come back under
// new numbers, "auto" taking hardware that appears, system exclusive arriving in
// pieces handed on whole, and what became of each message sent when the sequencer
// has no room for it.
#include "platform/host/private/alsa_events.h"
#include "platform/host/private/alsa_output.h"
#include "platform/host/private/alsa_sequencer.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr unsigned duplex = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_READ |
                            SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX;
constexpr unsigned hardwareType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT;
// Differs from hardwareType in lacking the hardware bit, so such a port has to stay out when only
// hardware is asked for.
constexpr unsigned programType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

snd_seq_addr_t address(int client, int port) {
  snd_seq_addr_t a;
  a.client = static_cast<unsigned char>(client);
  a.port = static_cast<unsigned char>(port);
  return a;
}
// snd_seq_addr_t is a plain C struct without a comparison of its own.
bool same(const snd_seq_addr_t& a, const snd_seq_addr_t& b) { return a.client == b.client && a.port == b.port; }

// What the test's sequencer holds; the test keeps it while the backend owns the sequencer.
struct Sequencer {
  std::mutex mutex;
  // While false, open() fails, as if the system had no sequencer.
  bool there = true;
  // Indexed by AlsaClientRole; -1 means that the client is not open.
  int clients[2] = {-1, -1};
  // Handed out in the order of opening. The tests rely on the receiving client being opened first:
  // it gets 129 and the sending one 130.
  int nextClient = 129;
  std::vector<AlsaPortInfo> ports;   // ours among them once made
  std::vector<std::pair<snd_seq_addr_t, snd_seq_addr_t>> connections;
  std::deque<snd_seq_event_t> events;   // waiting for input(); 0 type SYSEX points into pieces
  // One entry for each SYSEX event in events and in the same order, because input() takes from the
  // front of both.
  std::deque<Bytes> pieces;
  int lostBeforeNext = 0;               // -ENOSPC answers before the next event
  // One answer is used up by each call of output(). A negative one is returned as the error; any
  // other lets the write go through.
  std::deque<int> outputAnswers;        // then every write is taken
  std::vector<Bytes> written;           // what was taken, as bytes
  int writes = 0;
  // Non-blocking, because input() reads it while holding the mutex: a read that waited would keep
  // arrive() from ever adding the event.
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  AlsaCoder coder;

  Sequencer() { alsaCoderMake(coder); }
  ~Sequencer() {
    ::close(fd);
    alsaCoderFree(coder);
  }

  void device(int client, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    ports.push_back({client, name, true, 0, name + " MIDI 1", duplex, hardwareType});
  }
  void answers(bool answering) {
    std::lock_guard<std::mutex> lock(mutex);
    there = answering;
  }
  // Takes away the client's ports and also every connection from or to it, so the backend finds
  // the cable gone and not just the name.
  void unplug(int client) {
    std::lock_guard<std::mutex> lock(mutex);
    // Runs from the end, so an erase moves only entries already looked at. The test before the
    // decrement also lets the unsigned index stop at 0.
    for (size_t i = ports.size(); i-- > 0;)
      if (ports[i].client == client) ports.erase(ports.begin() + i);
    for (size_t i = connections.size(); i-- > 0;)
      if (connections[i].first.client == client || connections[i].second.client == client)
        connections.erase(connections.begin() + i);
  }
  // Takes no lock itself: connected() and connect() call it with the mutex held, and a std::mutex
  // must not be locked twice by one thread.
  bool isConnected(const snd_seq_addr_t& from, const snd_seq_addr_t& to) {
    for (auto& c : connections)
      if (same(c.first, from) && same(c.second, to)) return true;
    return false;
  }
  // Queues one event as if it came from the given port. With sysex set, the bytes may be any piece
  // of a message; otherwise they must be a message that the coder can turn into an event.
  void arrive(snd_seq_addr_t from, const Bytes& bytes, bool sysex) {
    std::lock_guard<std::mutex> lock(mutex);
    snd_seq_event_t event;
    if (sysex) {
      pieces.push_back(bytes);
      snd_seq_ev_clear(&event);
      // Only the length is set here. input() fills in the pointer when it hands the event out,
      // since the bytes move from pieces to a buffer of its own.
      snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()), nullptr);
    } else {
      alsaEventFromMessage(coder, bytes.data(), bytes.size(), event);
    }
    event.source = from;
    events.push_back(event);
    uint64_t one = 1;
    // Adds one to the counter of the eventfd, which makes it readable and wakes a thread waiting
    // on it.
    ssize_t ignored = ::write(fd, &one, sizeof one);
    (void)ignored;
  }
};

// The AlsaSequencer the backend calls.
class TestSequencer : public AlsaSequencer {
 public:
  // The state is shared: the backend owns and destroys this object, while the test goes on
  // changing and reading the Sequencer.
  explicit TestSequencer(std::shared_ptr<Sequencer> s) : s_(std::move(s)) {}

  // Each successful open takes a fresh number, so a client opened again does not come back under
  // its old address.
  bool open(AlsaClientRole role, const std::string& name) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (!s_->there) return false;
    s_->clients[role] = s_->nextClient++;
    names_[role] = name;
    return true;
  }
  void close() override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->clients[0] = s_->clients[1] = -1;
  }
  int client(AlsaClientRole role) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->clients[role];
  }
  // The port number is 0 whichever client asks, so this sequencer suits one port for each client.
  // The new port joins the common list, and ports() returns it along with those of others.
  int createPort(AlsaClientRole role, const char* name, unsigned capability, unsigned type) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->ports.push_back({s_->clients[role], names_[role], false, 0, name, capability, type});
    return 0;
  }
  std::vector<AlsaPortInfo> ports() override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->ports;
  }
  bool connected(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->isConnected(sender, receiver);
  }
  // Both ends must be in the port list, or the answer is -ENOENT; a pair already joined gives
  // -EBUSY. Since our own ports are looked up too, they have to be created before linking.
  int connect(const snd_seq_addr_t& sender, const snd_seq_addr_t& receiver) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    bool bothThere[2] = {false, false};
    for (const AlsaPortInfo& p : s_->ports) {
      if (same(address(p.client, p.port), sender)) bothThere[0] = true;
      if (same(address(p.client, p.port), receiver)) bothThere[1] = true;
    }
    if (!bothThere[0] || !bothThere[1]) return -ENOENT;
    if (s_->isConnected(sender, receiver)) return -EBUSY;
    s_->connections.push_back({sender, receiver});
    return 0;
  }
  // Pairs are stored as sender, then receiver. With sending set, own is matched against the first
  // and the receivers are returned; otherwise it is the other way round.
  std::vector<snd_seq_addr_t> connections(const snd_seq_addr_t& own, bool sending) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    std::vector<snd_seq_addr_t> peers;
    for (auto& c : s_->connections)
      if (same(sending ? c.first : c.second, own)) peers.push_back(sending ? c.second : c.first);
    return peers;
  }
  int inputFd() override { return s_->fd; }
  // Answers in a fixed order: first the losses still due, then -EAGAIN if nothing waits, then the
  // oldest event. A loss therefore shows up before the events already queued.
  int input(snd_seq_event_t*& event) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (s_->lostBeforeNext > 0) {
      s_->lostBeforeNext--;
      return -ENOSPC;
    }
    if (s_->events.empty()) {
      uint64_t count;
      // Reading sets the counter back to 0, so the descriptor stops being readable. It happens
      // only with the queue empty and under the mutex that arrive() also takes, so no event can
      // slip in between and go unnoticed.
      ssize_t ignored = ::read(s_->fd, &count, sizeof count);
      (void)ignored;
      return -EAGAIN;
    }
    // The event and its bytes are kept in members, so the pointers handed out hold until the next
    // event is taken.
    current_ = s_->events.front();
    s_->events.pop_front();
    if (current_.type == SND_SEQ_EVENT_SYSEX) {
      piece_ = s_->pieces.front();
      s_->pieces.pop_front();
      current_.data.ext.ptr = piece_.data();
    }
    event = &current_;
    return 1;
  }
  // Counts the call before looking at the answers, so writes includes refused tries, while written
  // has just the messages taken.
  int output(snd_seq_event_t& event) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->writes++;
    if (!s_->outputAnswers.empty()) {
      int answer = s_->outputAnswers.front();
      s_->outputAnswers.pop_front();
      if (answer < 0) return answer;
    }
    if (event.type == SND_SEQ_EVENT_SYSEX) {
      const uint8_t* bytes = static_cast<const uint8_t*>(event.data.ext.ptr);
      s_->written.emplace_back(bytes, bytes + event.data.ext.len);
    } else {
      uint8_t bytes[16];
      // The decoder fills the buffer and returns the length while the arguments are worked out;
      // the vector copies the bytes after that.
      s_->written.emplace_back(bytes, bytes + alsaMessageFromEvent(s_->coder, event, bytes, sizeof bytes));
    }
    return static_cast<int>(sizeof event);
  }
  // Counts connections that leave from the sending client. A test can raise the number by adding a
  // pair to connections directly.
  int receivers(int port) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    int n = 0;
    for (auto& c : s_->connections)
      if (same(c.first, address(s_->clients[alsaSending], port))) n++;
    return n;
  }

 private:
  std::shared_ptr<Sequencer> s_;
  std::string names_[2];
  snd_seq_event_t current_;
  Bytes piece_;
};

// What reached the receive sink, on the bridge's thread or the test's.
struct Received {
  std::mutex mutex;
  std::vector<Bytes> calls;
  static void sink(void* user, const uint8_t* bytes, size_t count) {
    Received* r = static_cast<Received*>(user);
    std::lock_guard<std::mutex> lock(r->mutex);
    r->calls.emplace_back(bytes, bytes + count);
  }
  // Returns a copy made under the lock, because the bridge's thread may add a call while the test
  // compares.
  std::vector<Bytes> taken() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
};

// Looks every 5 ms and returns as soon as the condition holds, so the limit costs time only on
// failure. The default of 3000 gives 600 looks.
bool waitFor(const std::function<bool()>& condition, int millis = 3000) {
  for (int waited = 0; waited < millis; waited += 5) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look after the final sleep, for a change that came during it.
  return condition();
}

const std::string umOne = "UM-ONE:UM-ONE MIDI 1 24:0";
// 14 bytes with the frame of a whole tone but just six values: these tests need the F0 and F7
// around it, not its meaning. In pieces of 4 it gives 4, 4, 4 and 2 bytes.
const Bytes tone = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xF7};

class AlsaBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seq->device(14, "Midi Through");
    seq->device(24, "UM-ONE");
    seq->ports.push_back({128, "vjx8p", false, 0, "in", duplex, programType});
  }
  std::unique_ptr<MidiBackend> openBackend() {
    std::unique_ptr<MidiBackend> backend = newAlsaBackendOn(std::unique_ptr<AlsaSequencer>(new TestSequencer(seq)), "TIMBRIX");
    EXPECT_TRUE(backend->open(true, true));
    return backend;
  }
  std::shared_ptr<Sequencer> seq = std::make_shared<Sequencer>();
};

TEST_F(AlsaBackendTest, ListsOthersPortsAndConnectsBothWays) {
  std::unique_ptr<MidiBackend> backend = openBackend();
  // The backend's own two ports are in the sequencer's list by now and must be missing here.
  EXPECT_EQ(backend->ports(true, false),
            (std::vector<std::string>{"Midi Through:Midi Through MIDI 1 14:0", umOne, "vjx8p:in 128:0"}));
  // The first device carries the same hardware type bits as the interface and still has to stay
  // out, so the type alone cannot decide.
  EXPECT_EQ(backend->ports(true, true), std::vector<std::string>{umOne});
  EXPECT_FALSE(backend->linked(umOne, true));
  EXPECT_TRUE(backend->link(umOne, true));
  EXPECT_TRUE(backend->link(umOne, false));
  EXPECT_TRUE(backend->link(umOne, true)) << "connected already";
  EXPECT_TRUE(seq->isConnected(address(130, 0), address(24, 0))) << "from our sending client";
  EXPECT_TRUE(seq->isConnected(address(24, 0), address(129, 0))) << "to our receiving client";
  EXPECT_EQ(backend->peers(true), std::vector<std::string>{umOne});
  EXPECT_EQ(backend->peers(false), std::vector<std::string>{umOne});
  // The name must match in full here; finding a port by a part of its name is tried in the bridge
  // tests below.
  EXPECT_FALSE(backend->link("UM-ONE:UM-ONE MIDI 1", true)) << "a name without its numbers";
}

// Each message given to send(): delivered once the sequencer took it, dropped when
// nobody is connected, when the sequencer refuses it, or when it finds no room
// for longer than the retry lasts.
TEST_F(AlsaBackendTest, EveryMessageSentIsCountedDeliveredOrDropped) {
  std::unique_ptr<MidiBackend> backend = openBackend();
  const Bytes note = {0x90, 0x3C, 0x64};
  backend->send(note.data(), note.size());   // nobody connected yet
  ASSERT_TRUE(backend->link(umOne, true));

  struct Case {
    const char* what;
    std::deque<int> answers;
    bool secondReceiver;
    bool delivered;
    int writes;
  };
  // The first try and one more for each step that fits into the retry time.
  const int tries = 1 + alsaRetryMicros / alsaRetryStepMicros;
  const Case cases[] = {
      {"taken", {}, false, true, 1},
      {"room after two tries", {-EAGAIN, -EAGAIN}, false, true, 3},
      {"an interface's full buffer", {-ENOMEM}, false, true, 2},
      {"never room", std::deque<int>(100, -EAGAIN), false, false, tries},
      {"refused", {-EINVAL}, false, false, 1},
      {"no room with two receivers: not repeated", {-EAGAIN}, true, false, 1},
  };
  // dropped starts at 1 for the note sent before the link. All cases run on one backend, so the
  // totals grow from case to case and are not reset.
  uint64_t delivered = 0, dropped = 1, bytes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(seq->mutex);
      seq->outputAnswers = c.answers;
      seq->writes = 0;
      seq->written.clear();
      // Joins the sending client to a second port behind the backend's back, which makes
      // receivers() return 2.
      if (c.secondReceiver) seq->connections.push_back({address(130, 0), address(128, 0)});
    }
    auto start = std::chrono::steady_clock::now();
    backend->send(tone.data(), tone.size());
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(50)) << "the program's thread is not held for long";
    EXPECT_EQ(seq->writes, c.writes);
    EXPECT_EQ(seq->written, c.delivered ? std::vector<Bytes>{tone} : std::vector<Bytes>{});
    (c.delivered ? delivered : dropped)++;
    if (c.delivered) bytes += tone.size();
    MidiSendCounts counts = backend->sendCounts();
    EXPECT_TRUE(counts.counted);
    EXPECT_EQ(counts.delivered, delivered);
    EXPECT_EQ(counts.dropped, dropped);
    EXPECT_EQ(counts.deliveredBytes, bytes);
    // Whatever the outcome, the message is settled by the time send() returns.
    EXPECT_EQ(counts.pending(), 0u);
    // Removes the second receiver with its connection, so that a later case would start with one
    // again.
    if (c.secondReceiver) seq->unplug(128);
  }
}

TEST_F(AlsaBackendTest, AChannelMessageLeavesAsItsEventAndCountsItsBytes) {
  std::unique_ptr<MidiBackend> backend = openBackend();
  ASSERT_TRUE(backend->link(umOne, true));
  const Bytes bend = {0xE3, 0x00, 0x40}, start = {0xFA};
  backend->send(bend.data(), bend.size());
  backend->send(start.data(), start.size());
  EXPECT_EQ(seq->written, (std::vector<Bytes>{bend, start}));
  // Three bytes for the bend and one for the start message.
  EXPECT_EQ(backend->sendCounts().deliveredBytes, 4u);
}

// A tone from the interface in pieces of at most 4 bytes, a note from another
// sender between them, and input lost on the way: the tone is handed on whole,
// after the note, and the loss is counted.
TEST_F(AlsaBackendTest, InputArrivesAsWholeMessages) {
  std::unique_ptr<MidiBackend> backend = openBackend();
  const Bytes note = {0x92, 0x40, 0x7F};
  for (size_t at = 0; at < tone.size(); at += 4) {
    seq->arrive(address(24, 0), Bytes(tone.begin() + at, tone.begin() + std::min(at + 4, tone.size())), true);
    // The note is queued after the second piece, so at that moment 8 bytes of the tone are waiting
    // for the rest. Pieces have to be gathered by sender, or the note would end up inside the tone
    // or break it off.
    if (at == 4) seq->arrive(address(128, 0), note, false);
  }
  seq->lostBeforeNext = 1;
  Received received;
  backend->readInput(Received::sink, &received);
  // The note is complete at once, while the tone ends with the fourth piece; hence this order,
  // with one call for each message.
  EXPECT_EQ(received.taken(), (std::vector<Bytes>{note, tone}));
  EXPECT_EQ(backend->inputLost(), 1u);
}

// The bridge on the ALSA backend: the cable as a user meets it.
class AlsaBridgeTest : public AlsaBackendTest {
 protected:
  // Runs before the members are destroyed. The port has to go first, since its thread may still
  // write to received and use the sequencer.
  void TearDown() override { delete port; }
  void openPort(const std::string& wanted) {
    port = hostMidiOpenOn(newAlsaBackendOn(std::unique_ptr<AlsaSequencer>(new TestSequencer(seq)), "TIMBRIX"), wanted,
                          "alsa:" + wanted, Received::sink, &received);
    ASSERT_NE(port, nullptr);
    // settle() is expected to report the port as there even if no cable is connected yet; the
    // state of the cable is asked for separately.
    ASSERT_EQ(port->settle(1000), midiPortThere);
  }
  // Asks for looks (one at most every 50 ms is made) until the cable is in state.
  MidiCableStatus reaches(MidiCableState state) {
    // resolvedSpec() is called for its effect of asking for a look, and its result is not needed.
    // After the time limit the last status is returned all the same, so callers must check the
    // state themselves.
    waitFor([&] {
      port->resolvedSpec();
      return port->status().state == state;
    });
    return port->status();
  }
  HostMidiPort* port = nullptr;
  Received received;
};

TEST_F(AlsaBridgeTest, ANamedInterfaceUnpluggedAndBackUnderNewNumbers) {
  openPort("UM-ONE");
  MidiCableStatus status = reaches(midiCableConnected);
  EXPECT_EQ(status.state, midiCableConnected);
  EXPECT_EQ(status.system, "ALSA");
  EXPECT_EQ(status.port, umOne);
  port->send(tone.data(), tone.size());
  EXPECT_EQ(port->sendCounts().delivered, 1u);

  // The interface's port and connections vanish together. The message sent next must count as
  // dropped and must not wait for the cable.
  seq->unplug(24);
  EXPECT_EQ(reaches(midiCableLost).state, midiCableLost);
  port->send(tone.data(), tone.size());
  EXPECT_EQ(port->sendCounts().dropped, 1u);

  // Same name, other client number: the port is opened by name, so the new address has to be found
  // without opening it again.
  seq->device(32, "UM-ONE");
  status = reaches(midiCableConnected);
  EXPECT_EQ(status.state, midiCableConnected);
  EXPECT_EQ(status.port, "UM-ONE:UM-ONE MIDI 1 32:0");
  // The full name appears twice, once for each direction, with the new number in both.
  EXPECT_EQ(port->resolvedSpec(), "alsa:UM-ONE:UM-ONE MIDI 1 32:0|UM-ONE:UM-ONE MIDI 1 32:0");
  EXPECT_TRUE(seq->isConnected(address(130, 0), address(32, 0)));
  port->send(tone.data(), tone.size());
  // The count goes on from before the unplugging; a reconnection does not start it afresh.
  EXPECT_EQ(port->sendCounts().delivered, 2u);
}

TEST_F(AlsaBridgeTest, AutoTakesTheInterfaceThatAppears) {
  // Leaves just the through port and the program's port. "auto" must take neither, so it waits
  // with its own port offered under the client name.
  seq->unplug(24);
  openPort("auto");
  MidiCableStatus status = reaches(midiCableVirtualUnconnected);
  EXPECT_EQ(status.state, midiCableVirtualUnconnected);
  EXPECT_EQ(status.port, "TIMBRIX");
  seq->device(24, "UM-ONE");
  status = reaches(midiCableConnected);
  EXPECT_EQ(status.state, midiCableConnected);
  EXPECT_EQ(status.port, umOne);
}

TEST_F(AlsaBridgeTest, PiecesFromTheInterfaceReachTheSinkWhole) {
  openPort("UM-ONE");
  ASSERT_EQ(reaches(midiCableConnected).state, midiCableConnected);
  for (size_t at = 0; at < tone.size(); at += 5)
    seq->arrive(address(24, 0), Bytes(tone.begin() + at, tone.begin() + std::min(at + 5, tone.size())), true);
  // The bridge's own thread reads the events, so the test has to wait. The sink is called once the
  // last piece, of 4 bytes, is in.
  ASSERT_TRUE(waitFor([&] { return !received.taken().empty(); }));
  EXPECT_EQ(received.taken(), std::vector<Bytes>{tone});
}

TEST_F(AlsaBridgeTest, ASequencerThatIsNotThereIsWaitedFor) {
  seq->answers(false);
  // Opening must succeed although the sequencer refuses; the missing sequencer shows in the status
  // and not as a failed port.
  openPort("UM-ONE");
  EXPECT_EQ(port->status().state, midiCableNoServer);
  seq->answers(true);
  EXPECT_EQ(reaches(midiCableConnected).state, midiCableConnected);
}

}  // namespace
