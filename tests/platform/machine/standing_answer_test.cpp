// A status answer a card leaves on the bus must never differ from what the card
// itself would answer: the same random program of reads, writes and arriving bytes
// runs on a card reached through the bus and on a twin asked directly (which never
// leaves an answer), and every read must agree, and so must the interrupt lines.
#include "platform/machine/clock.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/midi_link.h"
#include "platform/machine/mpu401_card.h"
#include "tests/platform/machine/quiet_host_port.h"
#include "platform/machine/portbus.h"
#include "platform/machine/sb_card.h"
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace {

struct HostEnd {
  HostReceiveSink sink = nullptr;
  void* user = nullptr;
};
HostEnd hostEnds[2];
int hostEndsOpened = 0;

HostMidiPort* openQuietPort(const std::string&, const std::string&, HostReceiveSink sink, void* user) {
  hostEnds[hostEndsOpened++] = {sink, user};
  return new QuietPort;
}

constexpr uint16_t base = 0x220;

struct Twin {
  std::unique_ptr<MidiLink> link;
  std::unique_ptr<SoundBlasterCard> card;
  HostEnd host;
};

class StandingAnswer : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    portReleaseAll();
    hostEndsOpened = 0;
    midiLinkUseHostPorts(&openQuietPort);
    for (Twin& twin : twins) {
      twin.link.reset(openMidiLink("virtual", "test"));
      twin.host = hostEnds[hostEndsOpened - 1];
      twin.card.reset(new SoundBlasterCard(base, -1, GetParam(), 1, twin.link.get(), SoundBlasterFaults()));
    }
    midiLinkUseHostPorts(nullptr);
    portClaim(base, base + 0x0F, twins[0].card.get());
  }
  void TearDown() override {
    portReleaseAll();
    useRealClock();
  }
  Twin twins[2];   // [0] through the bus, [1] asked directly
};

TEST_P(StandingAnswer, NeverDiffersFromTheCardsOwnAnswer) {
  std::mt19937 random(GetParam());
  const uint8_t commands[] = {0x30, 0x34, 0x38, 0xE1, 0xF2, 0x42};
  int standingReads = 0;
  for (int step = 0; step < 20000; step++) {
    int what = int(random() % 100);
    if (what < 60) {   // a run of status reads, as a polling program makes
      int run = 1 + int(random() % 50);
      for (int i = 0; i < run; i++) {
        bool standing = twins[0].card->standingAnswer.standing;
        uint8_t viaBus = portBusRead(base + 0x0E);
        standingReads += standing;
        ASSERT_EQ(twins[1].card->portRead(base + 0x0E), viaBus) << "step " << step;
      }
    } else if (what < 70) {
      ASSERT_EQ(twins[1].card->portRead(base + 0x0A), portBusRead(base + 0x0A)) << "step " << step;
    } else if (what < 75) {
      ASSERT_EQ(twins[1].card->portRead(base + 0x0C), portBusRead(base + 0x0C)) << "step " << step;
    } else if (what < 85) {
      uint8_t command = commands[random() % sizeof commands];
      portBusWrite(base + 0x0C, command);
      twins[1].card->portWrite(base + 0x0C, command);
    } else if (what < 88) {
      for (uint8_t level : {1, 0}) {
        portBusWrite(base + 6, level);
        twins[1].card->portWrite(base + 6, level);
      }
    } else {
      uint8_t bytes[3] = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
      size_t count = 1 + random() % 3;
      for (Twin& twin : twins) twin.host.sink(twin.host.user, bytes, count);
    }
  }
  EXPECT_GT(standingReads, 1000) << "the bus hardly ever answered for the card";
}

INSTANTIATE_TEST_SUITE_P(DspVersions, StandingAnswer, ::testing::Values(1, 2));

}  // namespace

namespace {

constexpr uint16_t mpuBase = 0x330;
constexpr int twinIrqs[2] = {5, 10};

struct MpuTwin {
  std::unique_ptr<MidiLink> link;
  std::unique_ptr<Mpu401Card> card;
  HostEnd host;
};

class MpuStandingAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    portReleaseAll();
    interrupt_detail::lines = 0;
    hostEndsOpened = 0;
    midiLinkUseHostPorts(&openQuietPort);
    for (int i = 0; i < 2; i++) {
      twins[i].link.reset(openMidiLink("virtual", "test"));
      twins[i].host = hostEnds[hostEndsOpened - 1];
      twins[i].card.reset(new Mpu401Card(mpuBase, twinIrqs[i], twins[i].link.get(), Mpu401Faults()));
    }
    midiLinkUseHostPorts(nullptr);
    portClaim(mpuBase, mpuBase + 1, twins[0].card.get());
  }
  void TearDown() override {
    portReleaseAll();
    interrupt_detail::lines = 0;
    useRealClock();
  }
  bool line(int twin) const { return interrupt_detail::lines >> twinIrqs[twin] & 1; }
  MpuTwin twins[2];   // [0] through the bus, [1] asked directly
};

TEST_F(MpuStandingAnswer, NeverDiffersFromTheCardsOwnAnswer) {
  std::mt19937 random(7);
  const uint8_t commands[] = {0xFF, 0x3F, 0x3F, 0x3F, 0xAC};
  int standingReads = 0;
  for (int step = 0; step < 20000; step++) {
    int what = int(random() % 100);
    if (what < 45) {   // a run of status reads, as a program reading a dump makes
      int run = 1 + int(random() % 20);
      for (int i = 0; i < run; i++) {
        bool standing = twins[0].card->standingAnswer.standing;
        uint8_t viaBus = portBusRead(mpuBase + 1);
        standingReads += standing;
        ASSERT_EQ(twins[1].card->portRead(mpuBase + 1), viaBus) << "step " << step;
      }
    } else if (what < 75) {
      ASSERT_EQ(twins[1].card->portRead(mpuBase), portBusRead(mpuBase)) << "step " << step;
    } else if (what < 80) {
      uint8_t command = commands[random() % sizeof commands];
      portBusWrite(mpuBase + 1, command);
      twins[1].card->portWrite(mpuBase + 1, command);
    } else if (what < 83) {   // bytes sent: the transmit side fills, then drains in time
      for (int i = 1 + int(random() % 24); i > 0; i--) {
        uint8_t b = uint8_t(random() & 0x7F);
        portBusWrite(mpuBase, b);
        twins[1].card->portWrite(mpuBase, b);
      }
    } else if (what < 90) {
      advanceVirtualClock(int(random() % 16));
    } else {
      uint8_t bytes[3] = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
      size_t count = 1 + random() % 3;
      for (MpuTwin& twin : twins) twin.host.sink(twin.host.user, bytes, count);
      continue;   // the lines follow at the next delivery's polls, for both alike
    }
    ASSERT_EQ(line(1), line(0)) << "step " << step;
  }
  EXPECT_GT(standingReads, 1000) << "the bus hardly ever answered for the card";
}

}  // namespace
