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

// The two cards: [0] through the bus, [1] asked directly; each on a cable of its own.
template <class Card>
struct Twins {
  struct Twin {
    std::unique_ptr<MidiLink> link;
    std::unique_ptr<Card> card;
    HostEnd host;
  };
  Twin twin[2];
  int standingReads = 0;   // status reads the bus answered

  // make(i, link) builds card i; the first is claimed at first..last.
  template <class Make>
  void open(uint16_t first, uint16_t last, Make make) {
    useVirtualClock(12, 0, 0, 0);
    portReleaseAll();
    interrupt_detail::lines = 0;
    hostEndsOpened = 0;
    midiLinkUseHostPorts(&openQuietPort);
    for (int i = 0; i < 2; i++) {
      twin[i].link.reset(openMidiLink("virtual", "test"));
      twin[i].host = hostEnds[hostEndsOpened - 1];
      twin[i].card.reset(make(i, twin[i].link.get()));
    }
    midiLinkUseHostPorts(nullptr);
    portClaim(first, last, twin[0].card.get());
  }
  void close() {
    portReleaseAll();
    interrupt_detail::lines = 0;
    useRealClock();
  }

  bool readsAgree(uint16_t port, int step) {
    uint8_t viaBus = portBusRead(port);
    uint8_t own = twin[1].card->portRead(port);
    EXPECT_EQ(own, viaBus) << "port " << std::hex << port << std::dec << ", step " << step;
    return own == viaBus;
  }
  // A run of status reads, as a polling program makes.
  bool runAgrees(uint16_t port, int reads, int step) {
    for (int i = 0; i < reads; i++) {
      standingReads += twin[0].card->standingAnswer.standing();
      if (!readsAgree(port, step)) return false;
    }
    return true;
  }
  void write(uint16_t port, uint8_t value) {
    portBusWrite(port, value);
    twin[1].card->portWrite(port, value);
  }
  void bytesArrive(std::mt19937& random) {
    uint8_t bytes[3] = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
    size_t count = 1 + random() % 3;
    for (Twin& t : twin) t.host.sink(t.host.user, bytes, count);
  }
};

constexpr uint16_t base = 0x220;

class StandingAnswer : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    twins.open(base, base + 0x0F, [](int, MidiLink* link) {
      return new SoundBlasterCard(base, -1, GetParam(), 1, link, SoundBlasterFaults());
    });
  }
  void TearDown() override { twins.close(); }
  Twins<SoundBlasterCard> twins;
};

TEST_P(StandingAnswer, NeverDiffersFromTheCardsOwnAnswer) {
  std::mt19937 random(GetParam());
  const uint8_t commands[] = {0x30, 0x34, 0x38, 0xE1, 0xF2, 0x42};
  for (int step = 0; step < 20000; step++) {
    int what = int(random() % 100);
    if (what < 60) {
      ASSERT_TRUE(twins.runAgrees(base + 0x0E, 1 + int(random() % 50), step));
    } else if (what < 70) {
      ASSERT_TRUE(twins.readsAgree(base + 0x0A, step));
    } else if (what < 75) {
      ASSERT_TRUE(twins.readsAgree(base + 0x0C, step));
    } else if (what < 85) {
      twins.write(base + 0x0C, commands[random() % sizeof commands]);
    } else if (what < 88) {
      for (uint8_t level : {1, 0}) twins.write(base + 6, level);
    } else {
      twins.bytesArrive(random);
    }
  }
  EXPECT_GT(twins.standingReads, 1000) << "the bus hardly ever answered for the card";
}

INSTANTIATE_TEST_SUITE_P(DspVersions, StandingAnswer, ::testing::Values(1, 2));

constexpr uint16_t mpuBase = 0x330;
constexpr int twinIrqs[2] = {5, 10};

class MpuStandingAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    twins.open(mpuBase, mpuBase + 1, [](int i, MidiLink* link) {
      return new Mpu401Card(mpuBase, twinIrqs[i], link, Mpu401Faults());
    });
  }
  void TearDown() override { twins.close(); }
  bool line(int twin) const { return interrupt_detail::lines >> twinIrqs[twin] & 1; }
  Twins<Mpu401Card> twins;
};

TEST_F(MpuStandingAnswer, NeverDiffersFromTheCardsOwnAnswer) {
  std::mt19937 random(7);
  const uint8_t commands[] = {0xFF, 0x3F, 0x3F, 0x3F, 0xAC};
  for (int step = 0; step < 20000; step++) {
    int what = int(random() % 100);
    if (what < 45) {   // as a program reading a dump makes
      ASSERT_TRUE(twins.runAgrees(mpuBase + 1, 1 + int(random() % 20), step));
    } else if (what < 75) {
      ASSERT_TRUE(twins.readsAgree(mpuBase, step));
    } else if (what < 80) {
      twins.write(mpuBase + 1, commands[random() % sizeof commands]);
    } else if (what < 83) {   // bytes sent: the transmit side fills, then drains in time
      for (int i = 1 + int(random() % 24); i > 0; i--) twins.write(mpuBase, uint8_t(random() & 0x7F));
    } else if (what < 90) {
      advanceVirtualClock(int(random() % 16));
    } else {
      twins.bytesArrive(random);
      continue;   // the lines follow at the next delivery's polls, for both alike
    }
    ASSERT_EQ(line(1), line(0)) << "step " << step;
  }
  EXPECT_GT(twins.standingReads, 1000) << "the bus hardly ever answered for the card";
}

}  // namespace
