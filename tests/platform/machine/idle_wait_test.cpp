// The idle wait: what ends it early (a wake from another thread, a MIDI byte from
// the host's thread, a watched descriptor, a card's noted change), and busy status
// reads that take their bus time under the real clock. The bounds are loose: an
// early end is well before a deadline of seconds, whatever the load.
#include "platform/machine/clock.h"
#include "platform/machine/idle_wait.h"
#include "platform/machine/midi_link.h"
#include "tests/platform/machine/quiet_host_port.h"
#include "platform/machine/portbus.h"
#include "platform/machine/sb_card.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr uint64_t longWaitMs = 5000;
constexpr uint64_t earlyEndMs = 2500;

class IdleWait : public ::testing::Test {
 protected:
  void SetUp() override {
    useRealClock();
    // A wake an earlier test left is used up.
    while (idleWaitUntil(hostMonotonicMillis() + 1)) {
    }
  }
  // How long a wait with a distant deadline lasted, in ms.
  static uint64_t waitLasted(int watchFd = -1) {
    uint64_t start = hostMonotonicMillis();
    idleWaitUntil(start + longWaitMs, watchFd);
    return hostMonotonicMillis() - start;
  }
};

TEST_F(IdleWait, EndsEarlyForAWakeBeforeOrDuringIt) {
  idleWake();
  EXPECT_LT(waitLasted(), earlyEndMs) << "a wake just before the wait is lost";
  std::thread waker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    idleWake();
  });
  uint64_t lasted = waitLasted();
  waker.join();
  EXPECT_GE(lasted, 20u);
  EXPECT_LT(lasted, earlyEndMs);
}

TEST_F(IdleWait, EndsAtANotedChangeOrInputOnAWatchedDescriptor) {
  idleNoteChangeAt(hostMonotonicMillis() + 30);
  uint64_t lasted = waitLasted();
  EXPECT_GE(lasted, 29u);
  EXPECT_LT(lasted, earlyEndMs);
  EXPECT_EQ(idleNextChange(), UINT64_MAX) << "a noted change bounds one wait only";

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  ASSERT_EQ(write(pipeFds[1], "k", 1), 1);
  EXPECT_LT(waitLasted(pipeFds[0]), earlyEndMs);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

// A host port whose receive side the test drives from its own thread.
HostReceiveSink hostSink = nullptr;
void* hostUser = nullptr;
HostMidiPort* openQuietPort(const std::string&, const std::string&, HostReceiveSink sink, void* user) {
  hostSink = sink;
  hostUser = user;
  return new QuietPort;
}

TEST_F(IdleWait, AByteFromTheHostThreadEndsTheWaitAndIsThere) {
  midiLinkUseHostPorts(&openQuietPort);
  std::unique_ptr<MidiLink> link(openMidiLink("virtual", "test"));
  midiLinkUseHostPorts(nullptr);
  ASSERT_TRUE(link && hostSink);
  std::thread host([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint8_t clock = 0xF8;
    hostSink(hostUser, &clock, 1);
  });
  uint64_t lasted = waitLasted();
  host.join();
  EXPECT_LT(lasted, earlyEndMs);
  uint8_t b = 0;
  EXPECT_TRUE(link->receive(b));
  EXPECT_EQ(b, 0xF8);
}

TEST_F(IdleWait, BusyStatusReadsTakeTheirBusTime) {
  constexpr uint16_t base = 0x220;
  constexpr int reads = 20000;   // 20 ms on the bus
  std::unique_ptr<MidiLink> link(openMidiLink("none", "test"));
  SoundBlasterCard card(base, -1, 2, 1, link.get(), SoundBlasterFaults());
  card.portWrite(base + 0x0C, 0x34);   // polled UART mode: status reads find no byte
  uint64_t start = hostMonotonicMillis();
  for (int i = 0; i < reads; i++) ASSERT_FALSE(card.portRead(base + 0x0E) & 0x80);
  EXPECT_GE(hostMonotonicMillis() - start, uint64_t(reads / 1000 - 5));
}

}  // namespace

// A polling program's repeated status read is answered by the bus from what the card
// left there: it still takes its bus time, and it falls at once when a byte arrives
// on the host's thread or when the program writes to the card.
TEST_F(IdleWait, AStandingStatusAnswerTakesBusTimeAndFallsWhenSomethingHappens) {
  constexpr uint16_t base = 0x220, status = base + 0x0E, data = base + 0x0A, reset = base + 6;
  constexpr int reads = 20000;   // 20 ms on the bus
  midiLinkUseHostPorts(&openQuietPort);
  std::unique_ptr<MidiLink> link(openMidiLink("virtual", "test"));
  midiLinkUseHostPorts(nullptr);
  ASSERT_TRUE(link && hostSink);
  SoundBlasterCard card(base, -1, 2, 1, link.get(), SoundBlasterFaults());
  PortClaim claim(base, base + 0x0F, &card);
  portBusWrite(base + 0x0C, 0x34);   // polled UART mode

  uint64_t start = hostMonotonicMillis();
  for (int i = 0; i < reads; i++) ASSERT_EQ(0x7F, portBusRead(status));
  EXPECT_GE(hostMonotonicMillis() - start, uint64_t(reads / 1000 - 5));
  EXPECT_TRUE(card.standingAnswer.standing());

  std::thread host([] {
    const uint8_t byte = 0x42;
    hostSink(hostUser, &byte, 1);
  });
  host.join();
  EXPECT_EQ(0xFF, portBusRead(status));
  EXPECT_EQ(0x42, portBusRead(data));
  EXPECT_EQ(0x7F, portBusRead(status));
  EXPECT_EQ(0x7F, portBusRead(status));

  portBusWrite(reset, 1);
  portBusWrite(reset, 0);
  EXPECT_EQ(0xFF, portBusRead(status)) << "the reset's AAh waits";
  EXPECT_EQ(0xAA, portBusRead(data));
}
