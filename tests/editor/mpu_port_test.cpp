// The MPU-401 driver against no interface, a half-working one, a working one and a
// busy one, on the virtual clock.
#include "editor/tone/editor_settings.h"
#include "editor/midi/mpu_port.h"
#include "platform/runtime/service.h"
#include "platform/input/keyboard.h"
#include "platform/machine/mpu401_card.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>

namespace {

// The cable side, seen from the card: what was transmitted, what waits to be received.
struct FakeLink : MidiLink {
  bool ready = true;
  std::vector<uint8_t> sent;
  std::deque<uint8_t> incoming;
  // Copy of received at the moment of the first transmit. If it equals the number of bytes put in
  // incoming, the driver had emptied the card before it sent anything.
  size_t receivedWhenFirstSent = 0;
  size_t received = 0;
  bool transmitReady() override { return ready; }
  void transmit(uint8_t b) override {
    if (sent.empty()) receivedWhenFirstSent = received;
    sent.push_back(b);
  }
  bool receiveWaitingBeyondReady() override { return !incoming.empty(); }
  bool receiveBeyondReady(uint8_t& b) override {
    if (incoming.empty()) return false;
    b = incoming.front();
    incoming.pop_front();
    received++;
    return true;
  }
  std::string portName() override { return "fake"; }
};

// Counts every access to the interface's ports.
struct PortCounter : PortDevice {
  int accesses = 0;
  // The comma operator counts the access first and then yields 0xFF as the byte read.
  uint8_t portRead(uint16_t) override { return ++accesses, 0xFF; }
  void portWrite(uint16_t, uint8_t) override { ++accesses; }
};

// An interface that never gets room to send, in UART mode, its acknowledge read.
struct BusyUartCard {
  static Mpu401Faults busy() {
    Mpu401Faults faults;
    faults.alwaysBusy = true;
    return faults;
  }
  // Declared before card because the card is given its address: members are built in this order
  // and destroyed in reverse, so the link outlives the card.
  FakeLink link;
  Mpu401Card card{0x330, 2, &link, busy()};
  // The acknowledge raised by the UART command is read here, so a test that fills link.incoming
  // later finds only its own bytes in the driver's queue.
  BusyUartCard() {
    portClaim(0x330, 0x331, &card);
    portOut(0x331, mpuCommandUartMode);
    portIn(0x330);
  }
};

class MpuPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(12, 0, 0, 0);
    portReleaseAll();
    keyboardClear();
    editorSettings.mpuBase = 0x330;
    // The driver's state is global, so a noMidi or timedOut left by one test would steer the next
    // one unless it is set again here.
    mpu = {0, 0, -1, 150, 0, 0, 0};
    resetMidiInputQueue();
  }
  // The cards are locals of the test bodies and already destroyed at this point, so their port
  // claims must not survive into the next test.
  void TearDown() override { portReleaseAll(); }

  // detectMpu with a key waiting for its prompt; returns the text and the time taken.
  std::string detect(uint64_t& tookMs) {
    // Pushed before the call because a failed detection waits for a key, and nothing could type
    // one while detectMpu() runs. When the interface is found the key stays in the buffer, which
    // the tests check with keyWaiting().
    keyboardPush(' ');
    uint64_t start = monotonicMillis();
    testing::internal::CaptureStdout();
    detectMpu();
    std::string out = testing::internal::GetCapturedStdout();
    tookMs = monotonicMillis() - start;
    return out;
  }
};

const char* const notFoundText =
    "Checking for MPU. Please wait...\n\n"
    "MPU not found - all MIDI functions disabled !!!\n\nPress a key to continue...\n\n";

TEST_F(MpuPortTest, NoInterfaceIsNotFoundAfterAboutSixSeconds) {
  uint64_t took;
  std::string out = detect(took);
  EXPECT_EQ(notFoundText, out);
  EXPECT_TRUE(mpu.noMidi);
  EXPECT_FALSE(keyWaiting()) << "the key is consumed";
  EXPECT_GE(took, 6000u);
  EXPECT_LE(took, 6500u);
}

TEST_F(MpuPortTest, InterfaceThatIgnoresUartModeIsNotFound) {
  FakeLink link;
  Mpu401Faults faults;
  faults.ignoreUartCommand = true;
  Mpu401Card card(0x330, 2, &link, faults);
  portClaim(0x330, 0x331, &card);
  uint64_t took;
  EXPECT_EQ(notFoundText, detect(took));
  EXPECT_TRUE(mpu.noMidi);
  // The card is present but did not enter UART mode, and the driver reports it with the same text
  // as an empty address.
  EXPECT_FALSE(card.uartMode());
}

TEST_F(MpuPortTest, WorkingInterfaceIsFoundAndLeftInUartMode) {
  FakeLink link;
  link.incoming = {0x12, 0x34};   // noise from before the reset is thrown away
  Mpu401Card card(0x330, 2, &link, Mpu401Faults());
  portClaim(0x330, 0x331, &card);
  uint64_t took;
  EXPECT_EQ("Checking for MPU. Please wait...\n\n", detect(took));
  EXPECT_FALSE(mpu.noMidi);
  EXPECT_FALSE(mpu.commandMode);
  EXPECT_EQ(mpuAcknowledge, mpu.lastByte);
  EXPECT_TRUE(card.uartMode());
  // Shorter than a single 1500 ms reply timeout, so a working interface is recognised without any
  // wait running out.
  EXPECT_LT(took, 400u);
  EXPECT_TRUE(keyWaiting()) << "no key is read when the interface answers";
  // Only the low byte goes out: 0x1F5 is sent as 0xF5.
  sendByte(0x1F5);
  EXPECT_EQ(std::vector<uint8_t>{0xF5}, link.sent);
}

TEST_F(MpuPortTest, NoMidiSwitchTouchesNoPort) {
  PortCounter counter;
  portClaim(0x330, 0x331, &counter);
  // Set after SetUp() has cleared it and before detect() runs. The access count at the end covers
  // detection, one send and one read.
  mpu.noMidi = 1;
  uint64_t took;
  EXPECT_EQ("NO MIDI MODE - All MIDI Functions disabled!\n\nPress a key to continue...\n\n", detect(took));
  EXPECT_FALSE(keyWaiting());
  sendByte(0x90);
  EXPECT_EQ(-1, readByte());
  EXPECT_EQ(0, counter.accesses);
}

TEST_F(MpuPortTest, BusyInterfaceHasReceivedBytesQueuedBeforeTheByteGoesOut) {
  BusyUartCard busy;
  FakeLink& link = busy.link;
  link.incoming = {0xF0, 0xFF, 0x41};
  uint64_t start = monotonicMillis();
  sendByte(0x90);
  uint64_t took = monotonicMillis() - start;
  EXPECT_EQ(std::vector<uint8_t>{0x90}, link.sent) << "written even after the busy wait timed out";
  // All three incoming bytes had left the card before 0x90 was transmitted.
  EXPECT_EQ(3u, link.receivedWhenFirstSent);
  ASSERT_EQ(4, midiInputQueue.count);   // FF is escaped as FF FF
  EXPECT_EQ(0xF0, midiInputQueue.bytes[0]);
  EXPECT_EQ(0xFF, midiInputQueue.bytes[1]);
  EXPECT_EQ(0xFF, midiInputQueue.bytes[2]);
  EXPECT_EQ(0x41, midiInputQueue.bytes[3]);
  // One wait of 150 hundredths of a second for room to send, run to its end.
  EXPECT_GE(took, 1500u);
  EXPECT_LE(took, 1600u);
}

// What a busy interface made the driver queue comes out first, in order and FF
// once, then what the card still holds; nothing more without waiting.
TEST_F(MpuPortTest, ReceivedBytesComeFromTheQueueThenTheInterface) {
  BusyUartCard busy;
  FakeLink& link = busy.link;
  link.incoming = {0xF0, 0xFF, 0x41};
  // The busy wait moves the first three bytes into the driver's queue; the two bytes set next stay
  // in the card, so the loop below has to read from both sources.
  sendByte(0x90);
  link.incoming = {0x35, 0xF7};
  std::vector<int> got;
  // The int16_t result keeps a received 0xFF (255) distinct from the -1 that ends the loop.
  for (int16_t b = receivedByte(); b >= 0; b = receivedByte()) got.push_back(b);
  EXPECT_EQ((std::vector<int>{0xF0, 0xFF, 0x41, 0x35, 0xF7}), got);
  link.incoming = {1, 2};
  discardReceivedBytes();
  EXPECT_EQ(-1, receivedByte());
  mpu.noMidi = 1;
  link.incoming = {3};
  EXPECT_EQ(-1, receivedByte());
}

TEST_F(MpuPortTest, FullQueueDropsInputButNotOutput) {
  // The mask keeps values below 0xFF, so each takes one byte in the queue. Of 20000 puts the first
  // 16383 are kept and the rest dropped: the last byte stored is still that of i = 16382, which is
  // 126.
  for (int i = 0; i < 20000; i++) queuePut(static_cast<uint16_t>(i & 0x7F));
  EXPECT_EQ(16383, midiInputQueue.count);
  EXPECT_EQ(16383, midiInputQueue.writeIndex);
  EXPECT_EQ(0, midiInputQueue.readIndex);
  EXPECT_EQ(16382 & 0x7F, midiInputQueue.bytes[16382]);

  BusyUartCard busy;
  FakeLink& link = busy.link;
  link.incoming = {1, 2, 3};
  sendByte(0xB0);
  EXPECT_EQ(std::vector<uint8_t>{0xB0}, link.sent);
  EXPECT_EQ(16383, midiInputQueue.count);
}

TEST_F(MpuPortTest, QueueEscapesWideValuesAndFF) {
  // A value above 0xFF is stored as FF, high byte, low byte; FF itself as FF FF; anything lower as
  // it is. That makes 3 + 2 + 1 = 6 bytes.
  queuePut(0x1234);
  queuePut(0xFF);
  queuePut(0x7F);
  ASSERT_EQ(6, midiInputQueue.count);
  const uint8_t expected[] = {0xFF, 0x12, 0x34, 0xFF, 0xFF, 0x7F};
  for (int i = 0; i < 6; i++) EXPECT_EQ(expected[i], midiInputQueue.bytes[i]) << i;
  EXPECT_TRUE(midiInputQueue.escapesOn);
}

TEST_F(MpuPortTest, TimerRunsItsLimitAndAWaitAcrossTheHourEndsEarly) {
  // The limit is in hundredths of a second: 150 is 1500 ms, so 1490 ms is too early and 1510 ms is
  // past it.
  startTimer(150);
  advanceVirtualClock(1490);
  EXPECT_FALSE(timerElapsed());
  advanceVirtualClock(20);
  EXPECT_TRUE(timerElapsed());

  useVirtualClock(10, 59, 59, 90);
  // The reading counts hundredths since the full hour in 16 bits: 59 min 59.90 s is 359990, which
  // wraps to 32310.
  EXPECT_EQ(static_cast<uint16_t>(359990 % 65536), clockReading());
  startTimer(150);
  advanceVirtualClock(200);   // 11:00:00.10
  // The reading has dropped from 32310 to 10. The timer takes a reading below its start as
  // elapsed, although only 20 of the 150 hundredths have passed.
  EXPECT_EQ(10, clockReading());
  EXPECT_TRUE(timerElapsed());
  EXPECT_TRUE(mpu.timedOut);
  startTimer(150);
  EXPECT_FALSE(mpu.timedOut);
}

TEST_F(MpuPortTest, ReadByteGivesUpAfterTheReplyTimeout) {
  FakeLink link;
  Mpu401Card card(0x330, 2, &link, Mpu401Faults());
  portClaim(0x330, 0x331, &card);
  portOut(0x331, mpuCommandUartMode);
  EXPECT_EQ(mpuAcknowledge, readByte());
  uint64_t start = monotonicMillis();
  EXPECT_EQ(-1, readByte());
  uint64_t took = monotonicMillis() - start;
  EXPECT_GE(took, 1500u);
  EXPECT_LE(took, 1600u);
  // A timeout does not shut the input off: a byte that arrives later is still read.
  link.incoming = {0x42};
  EXPECT_EQ(0x42, readByte());
}

}  // namespace
