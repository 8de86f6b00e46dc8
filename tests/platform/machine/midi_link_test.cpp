// MIDI cables: message assembly for the host, line-rate pacing, the receive side.
#include "platform/machine/clock.h"
#include "platform/machine/private/midi_assembler.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/portbus.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<Bytes>;

// Receives each message or sysex piece from the assembler and stores a copy in the Messages list
// behind user, so one call makes one entry and the tests can compare boundaries as well as bytes.
void collect(void* user, const uint8_t* m, size_t n) { static_cast<Messages*>(user)->push_back(Bytes(m, m + n)); }

// Feeds the stream a byte at a time, as a cable would. Nothing is called at the end to flush, so
// the result is what feed handed over by itself.
Messages assemble(const Bytes& stream) {
  Messages out;
  MidiAssembler assembler(collect, &out);
  for (uint8_t b : stream) assembler.feed(b);
  return out;
}

TEST(MidiAssembler, StreamsBecomeWholeMessages) {
  struct Case {
    const char* name;
    Bytes stream;
    Messages messages;
  };
  // In the first case 7B 00 arrives without a status and goes out as B0 7B 00. In the third, F8
  // overtakes the 90 that still waits for its data. After F2 3 4 the bytes 5 and 6 have no status
  // to belong to and vanish. A sysex cut short by 90 is closed with an added F7.
  const Case cases[] = {
      {"running status is expanded", {0xB0, 0x7B, 0x00, 0x7B, 0x00, 0x90, 60, 100, 62, 0},
       {{0xB0, 0x7B, 0x00}, {0xB0, 0x7B, 0x00}, {0x90, 60, 100}, {0x90, 62, 0}}},
      {"two-byte channel messages", {0xC5, 3, 4, 0xD0, 0x40}, {{0xC5, 3}, {0xC5, 4}, {0xD0, 0x40}}},
      {"real time inside a message and a sysex goes out at once",
       {0x90, 0xF8, 60, 100, 0xF0, 0x41, 0xFE, 0x35, 0xF7},
       {{0xF8}, {0x90, 60, 100}, {0xFE}, {0xF0, 0x41, 0x35, 0xF7}}},
      {"system common cancels running status", {0x90, 1, 2, 0xF2, 3, 4, 5, 6, 0xF6, 0xF1, 7},
       {{0x90, 1, 2}, {0xF2, 3, 4}, {0xF6}, {0xF1, 7}}},
      {"data without status is dropped", {1, 2, 0xF7, 3}, {}},
      {"a status inside a sysex ends it", {0xF0, 0x41, 0x90, 60, 1}, {{0xF0, 0x41, 0xF7}, {0x90, 60, 1}}},
      {"sysex ends running status", {0x90, 1, 2, 0xF0, 0xF7, 3, 4}, {{0x90, 1, 2}, {0xF0, 0xF7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.messages, assemble(c.stream));
  }
}

// With F0 and F7 the stream has 5002 bytes. It must come in five pieces, none above
// sysexPieceSize, and their plain concatenation must equal the stream, so no F0 or F7 may be added
// where pieces meet.
TEST(MidiAssembler, LongSysexComesInPiecesThatJoinUp) {
  Bytes stream = {0xF0};
  // The mask keeps the data below 80h; a status byte in the middle would end the sysex.
  for (int i = 0; i < 5000; i++) stream.push_back(static_cast<uint8_t>(i & 0x7F));
  stream.push_back(0xF7);
  Messages pieces = assemble(stream);
  ASSERT_EQ(5u, pieces.size());
  Bytes joined;
  for (const Bytes& p : pieces) {
    EXPECT_LE(p.size(), MidiAssembler::sysexPieceSize);
    joined.insert(joined.end(), p.begin(), p.end());
  }
  EXPECT_EQ(stream, joined);
}

// Gives each test a fresh directory and a virtual clock, so line time passes when a test advances
// it and not with the load of the host.
class FileLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(8, 0, 0, 0);
    char pattern[] = "/tmp/timbrix-link-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    out = dir + "/out.bin";
    in = dir + "/in.bin";
    // Creates an empty input file, since a link to a missing one does not open.
    std::ofstream(in, std::ios::binary).flush();
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
  Bytes fileBytes(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    std::string t = s.str();
    return Bytes(t.begin(), t.end());
  }
  std::string dir, out, in;
};

TEST_F(FileLinkTest, TransmitRunsAtTheLineRateThroughASmallBuffer) {
  std::unique_ptr<MidiLink> link(openMidiLink("file:" + out, "TEST"));
  ASSERT_TRUE(link);
  // Fills the buffer first. The second count then starts with a full buffer and measures the pace
  // of the line, not free space.
  int buffered = 0;
  while (link->transmitReady()) link->transmit(static_cast<uint8_t>(buffered++ & 0x7F));
  EXPECT_GE(buffered, 4);
  EXPECT_LE(buffered, 32);
  // For one second of line time, count what the link takes when offered a byte
  // whenever it is ready.
  int sent = 0;
  // A MIDI byte takes ten bits at 31250 bits a second, which is 320 microseconds, or 3125 bytes in
  // this second.
  uint64_t end = monotonicMillis() + 1000;
  while (monotonicMillis() < end) {
    while (link->transmitReady()) link->transmit(static_cast<uint8_t>(sent++ & 0x7F));
    // This step moves the loop towards its end and drains the buffer, about three bytes each time.
    advanceVirtualClock(1);
  }
  EXPECT_NEAR(3125, sent, 10);
  // The file holds every byte the link took, with no extra wait for those whose line time is still
  // to come.
  EXPECT_EQ(static_cast<size_t>(buffered + sent), fileBytes(out).size());
}

// A line behind the host port takes each message from its hand-over, when its
// last byte is given to the cable, or after the message before it is through.
TEST_F(FileLinkTest, ALineBehindThePortIsFreeOnceEveryMessageHadItsLineTime) {
  std::unique_ptr<MidiLink> link(openMidiLink("file:" + out, "TEST"));
  ASSERT_TRUE(link);
  // Sends one sysex of size bytes, F0 and F7 included, so size must be at least 2. The counts are
  // read right after F7, the byte that hands the message over.
  auto give = [&](size_t size) {
    link->transmit(0xF0);
    for (size_t i = 2; i < size; i++) link->transmit(0x41);
    link->transmit(0xF7);
    return link->sendCounts();
  };
  EXPECT_EQ(0u, link->sendCounts().lineFreeAtMicros);
  advanceVirtualClock(100);
  // 67 bytes take 21440 microseconds, so the line is free at 121440.
  EXPECT_EQ(100000u + 67 * 320, give(67).lineFreeAtMicros);
  // Handed over at 100000 too, but it starts at 121440 and ends 3520 later, at 124960.
  EXPECT_EQ(100000u + 78 * 320, give(11).lineFreeAtMicros) << "after the one before it";
  // At 200000 the line has long been free, so the next message is timed from its own hand-over and
  // ends at 203520.
  advanceVirtualClock(100);
  MidiSendCounts counts = give(11);
  EXPECT_EQ(200000u + 11 * 320, counts.lineFreeAtMicros) << "from its own hand-over";
  // Counts messages, not bytes.
  EXPECT_EQ(3u, counts.handed);
}

TEST_F(FileLinkTest, OutputIsRawAndAppendedInputArrivesInOrder) {
  {
    // The old content must survive: opening the link appends to the output file and does not
    // truncate it.
    std::ofstream(out, std::ios::binary) << "x";
    std::ofstream(in, std::ios::binary) << std::string("\xF0\x41\xF7", 3);
  }
  std::unique_ptr<MidiLink> link(openMidiLink("file:" + out + "," + in, "TEST"));
  ASSERT_TRUE(link);
  EXPECT_EQ("file:" + out + "," + in, link->portName());
  // 61 and 0 carry no status of their own. A file link writes them as given, where MidiAssembler
  // would put the 90h back.
  for (uint8_t b : {0x90, 60, 100, 61, 0}) link->transmit(b);   // running status stays as written
  EXPECT_EQ((Bytes{'x', 0x90, 60, 100, 61, 0}), fileBytes(out));
  Bytes got;
  uint8_t b;
  while (link->receive(b)) got.push_back(b);
  EXPECT_EQ((Bytes{0xF0, 0x41, 0xF7}), got);
  EXPECT_FALSE(link->receiveWaiting());
  // The link has already read to the end of the file; it must look again and find what was
  // appended since.
  std::ofstream(in, std::ios::binary | std::ios::app) << std::string("\xFE", 1);
  ASSERT_TRUE(link->receiveWaiting());
  ASSERT_TRUE(link->receive(b));
  EXPECT_EQ(0xFE, b);
}

TEST_F(FileLinkTest, LargeInputIsNeverLost) {
  Bytes data(200000);
  // The pattern repeats every 256 bytes, so comparing the whole vectors matters: the length shows
  // a loss that the pattern would hide.
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<uint8_t>(i * 7);
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
  // Nothing before the comma means a link with input only.
  std::unique_ptr<MidiLink> link(openMidiLink("file:," + in, "TEST"));
  ASSERT_TRUE(link);
  Bytes got;
  uint8_t b;
  while (link->receive(b)) got.push_back(b);
  EXPECT_EQ(data, got);
}

// An empty cable is a real link that takes bytes and delivers none. A file that cannot be opened
// gives a null pointer instead, for output and input alike.
TEST(MidiLinkSpecs, NoneIsAnEmptyCableAndMissingFilesFail) {
  std::unique_ptr<MidiLink> none(openMidiLink("none", "TEST"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->transmitReady());
  none->transmit(0xF8);
  EXPECT_FALSE(none->receiveWaiting());
  EXPECT_EQ(nullptr, openMidiLink("file:/nonexistent-dir/out", "TEST"));
  EXPECT_EQ(nullptr, openMidiLink("file:,/nonexistent-dir/in", "TEST"));
}

// A host port that hands on whatever the test gives it, as the host's thread would.
struct HandOnPort : HostMidiPort {
  // Static because the port is created inside openMidiLink and the test has no pointer to it; the
  // sink and user are all it needs to play the host.
  static HostReceiveSink sink;
  static void* user;
  void send(const uint8_t*, size_t) override {}
  std::string resolvedSpec() override { return "test:port"; }
  MidiCableStatus status() override { return MidiCableStatus{midiCableConnected, "TEST", "port"}; }
  // A fixed loss, so that the test can tell the port's share from the link's own in the sum.
  uint64_t bytesLost() override { return 3; }
  MidiPortAnswer settle(int) override { return midiPortThere; }
};
HostReceiveSink HandOnPort::sink = nullptr;
void* HandOnPort::user = nullptr;

HostMidiPort* openHandOnPort(const std::string&, const std::string&, HostReceiveSink sink, void* user) {
  HandOnPort::sink = sink;
  HandOnPort::user = user;
  return new HandOnPort;
}

TEST(HostLink, ReceivedBytesAreKeptUpToTheLimitAndTheRestIsCounted) {
  midiLinkUseHostPorts(openHandOnPort);
  std::unique_ptr<MidiLink> link(openMidiLink("anything", "TEST"));
  // The hook is put back as soon as the link is open, so that links opened later do not get the
  // test port.
  midiLinkUseHostPorts(nullptr);
  ASSERT_TRUE(link);
  EXPECT_EQ(midiCableConnected, link->status().state);
  // Handed on from another thread in pieces as the host delivers them, the last
  // piece running past the limit.
  const size_t piece = 1 << 20, pieces = midiReceiveLimit / piece;
  std::thread host([&] {
    Bytes bytes(piece);
    for (size_t p = 0; p < pieces; p++) {
      // 251 does not divide the piece size: the second piece starts at 149, not 0. A piece lost,
      // repeated or out of place therefore breaks the sequence.
      for (size_t i = 0; i < piece; i++) bytes[i] = static_cast<uint8_t>((p * piece + i) % 251);
      HandOnPort::sink(HandOnPort::user, bytes.data(), bytes.size());
    }
    HandOnPort::sink(HandOnPort::user, bytes.data(), 10);
  });
  // Joined before the first read, so nothing drains the link meanwhile and the limit is really
  // reached.
  host.join();
  size_t count = 0, wrong = 0;
  uint8_t b;
  while (link->receive(b)) wrong += b != static_cast<uint8_t>(count++ % 251);
  // The earliest bytes are the ones kept. The ten that arrive at a full link are dropped and
  // counted.
  EXPECT_EQ(midiReceiveLimit, count);
  EXPECT_EQ(0u, wrong);
  EXPECT_EQ(10u + 3u, link->bytesLost()) << "the link's own losses and the host port's";
}

// A host port that notes which messages came spaced.
struct SpacedNotingPort : HandOnPort {
  // One entry for each message handed to the port, true when it came through sendSpaced.
  static std::vector<bool> spaced;
  void send(const uint8_t*, size_t) override { spaced.push_back(false); }
  void sendSpaced(const uint8_t*, size_t) override { spaced.push_back(true); }
};
std::vector<bool> SpacedNotingPort::spaced;

HostMidiPort* openSpacedNotingPort(const std::string&, const std::string&, HostReceiveSink, void*) {
  return new SpacedNotingPort;
}

// Asked for before a message's last byte, spacing holds for that message alone.
TEST(HostLink, OnlyTheNextMessageIsSpaced) {
  midiLinkUseHostPorts(openSpacedNotingPort);
  std::unique_ptr<MidiLink> link(openMidiLink("anything", "TEST"));
  midiLinkUseHostPorts(nullptr);
  ASSERT_TRUE(link);
  SpacedNotingPort::spaced.clear();
  for (uint8_t b : {0xF0, 0x41, 0xF7}) link->transmit(b);
  link->transmit(0xF0);
  link->transmit(0x41);
  // Asked for with the second sysex half sent. Its F7 then hands it over spaced, and the
  // controller message after it goes through plain send again.
  link->spaceNextMessage();
  link->transmit(0xF7);
  for (uint8_t b : {0xB0, 123, 0}) link->transmit(b);
  EXPECT_EQ((std::vector<bool>{false, true, false}), SpacedNotingPort::spaced);
}

// A host port that keeps what it receives in a ring of its own, as JACK's does,
// after handing the sink what came before the link asked it to keep its input.
struct KeepingPort : HostMidiPort {
  static HostInputAnnouncer announce;
  static Bytes ring;
  // Index in ring of the next byte to hand out. Bytes before it stay in the vector, so a test that
  // clears ring must set this back to 0 as well.
  static size_t taken;
  static uint64_t lost;
  void send(const uint8_t*, size_t) override {}
  std::string resolvedSpec() override { return "test:port"; }
  MidiCableStatus status() override { return MidiCableStatus{midiCableConnected, "TEST", "port"}; }
  uint64_t bytesLost() override { return lost; }
  MidiPortAnswer settle(int) override { return midiPortThere; }
  // Answering true makes the link fetch input through takeInput. The announcer carries no bytes;
  // it only tells that some have arrived.
  bool keepsInput(HostInputAnnouncer announcer) override {
    announce = announcer;
    return true;
  }
  // Hands out at most max bytes and moves taken past them. It returns 0 once the ring is used up,
  // which is how the link learns that nothing waits.
  size_t takeInput(uint8_t* out, size_t max) override {
    size_t n = std::min(max, ring.size() - taken);
    std::copy(ring.begin() + long(taken), ring.begin() + long(taken + n), out);
    taken += n;
    return n;
  }
};
HostInputAnnouncer KeepingPort::announce = nullptr;
Bytes KeepingPort::ring;
size_t KeepingPort::taken = 0;
uint64_t KeepingPort::lost = 0;

HostMidiPort* openKeepingPort(const std::string&, const std::string&, HostReceiveSink sink, void* user) {
  const uint8_t early[] = {1, 2, 3};
  // Runs while openMidiLink is still at work, before the link can have asked this port to keep its
  // input, so these three bytes take the sink's way.
  sink(user, early, sizeof early);
  return new KeepingPort;
}

TEST(HostLink, InputKeptByTheHostPortFollowsWhatCameBeforeAndEachArrivalIsAnnounced) {
  KeepingPort::ring.clear();
  KeepingPort::taken = 0;
  midiLinkUseHostPorts(openKeepingPort);
  std::unique_ptr<MidiLink> link(openMidiLink("anything", "TEST"));
  midiLinkUseHostPorts(nullptr);
  ASSERT_TRUE(link);
  ASSERT_NE(nullptr, KeepingPort::announce);
  // Continues the early bytes 1, 2, 3 with 4 to 9999, which makes 9999 in all. Byte i must then be
  // (i + 1) % 251 across the change from sink to ring.
  for (int i = 4; i < 10000; i++) KeepingPort::ring.push_back(uint8_t(i % 251));
  uint32_t before = portArrivalsSeen();
  std::thread([] { KeepingPort::announce(); }).join();
  EXPECT_NE(before, portArrivalsSeen()) << "the arrival ends the cards' standing answers";
  Bytes got;
  uint8_t b;
  while (link->receive(b)) got.push_back(b);
  ASSERT_EQ(9999u, got.size());
  for (size_t i = 0; i < got.size(); i++) ASSERT_EQ(uint8_t((i + 1) % 251), got[i]) << "byte " << i;
  EXPECT_FALSE(link->receiveWaiting());
  KeepingPort::lost = 5;
  // Added without an announcement: receiveWaiting must look in the port's ring itself and not rely
  // on having been told.
  KeepingPort::ring.push_back(0x42);
  EXPECT_TRUE(link->receiveWaiting());
  EXPECT_EQ(5u, link->bytesLost());
}

}  // namespace
