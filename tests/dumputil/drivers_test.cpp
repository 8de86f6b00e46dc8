// The three interface drivers against the card models: found, started, bytes in and
// out, polled and by interrupt; their failure messages; the interrupt hook.
#include "dump_rig.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Puts one emulated card on the port bus with DumpRig::build and works it through selectedDriver,
// which build picks by interface name. Bytes queued on rig.link come back through readByte or the
// input ring, and bytes written end up in rig.link.sent. Settings, ring, masks and interrupt
// vectors are shared by the whole process, so a rig has to be built before a driver is started or
// asked to detect, and its destructor gives the interrupt and the ports back. Time is the virtual
// clock that build sets.
struct KindCase {
  const char* name;
  CardKind kind;
  int settingIrq;       // -1 polled
  int expectedVector;   // hooked interrupt, 0 when polled
};

class DriverKinds : public ::testing::TestWithParam<KindCase> {
 protected:
  DumpRig rig;
};

TEST_P(DriverKinds, StartsThenCarriesBytesBothWaysAndStops) {
  const KindCase& c = GetParam();
  // A polled case still wires the card to IRQ 5; only the setting of -1 makes the driver poll.
  rig.build(c.kind, c.settingIrq < 0 ? 5 : c.settingIrq, c.settingIrq);
  // Read after build, which itself calls restoreIrq, so this is the vector that start replaces.
  InterruptHandler before = c.expectedVector ? getInterruptVector(c.expectedVector) : nullptr;
  ASSERT_TRUE(selectedDriver.start());
  if (c.expectedVector) {
    EXPECT_NE(before, getInterruptVector(c.expectedVector));
    EXPECT_NE(nullptr, getInterruptVector(c.expectedVector));
  }
  EXPECT_EQ(-1, selectedDriver.readByte());

  Bytes message = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01, 0xF7};
  rig.link.arriveNow(message);
  Bytes got;
  // A read may give -1 before the next byte is in, so -1 does not end the loop; the 1000 tries
  // keep a driver that loses a byte from hanging the test.
  for (int i = 0; i < 1000 && got.size() < message.size(); i++) {
    int b = selectedDriver.readByte();
    if (b >= 0) got.push_back(uint8_t(b));
  }
  EXPECT_EQ(message, got);

  for (uint8_t b : message) EXPECT_EQ(1, selectedDriver.writeByte(b));
  EXPECT_EQ(message, rig.link.sent);

  selectedDriver.stop();
  restoreIrq();
  if (c.expectedVector) {
    EXPECT_EQ(before, getInterruptVector(c.expectedVector));
  }
}

// IRQ 0 to 7 use vectors from 08h and IRQ 8 to 15 from 70h: IRQ 5 gives 08h + 5 = 0Dh, and IRQ 11
// gives 70h + 3 = 73h.
INSTANTIATE_TEST_SUITE_P(Kinds, DriverKinds,
                         ::testing::Values(KindCase{"MpuPolled", CardKind::mpu, -1, 0},
                                           KindCase{"MpuIrq2", CardKind::mpu, 2, 0x0A},
                                           KindCase{"SbPolled", CardKind::sb, -1, 0},
                                           KindCase{"SbIrq5", CardKind::sb, 5, 0x0D},
                                           KindCase{"GusPolled", CardKind::gus, -1, 0},
                                           KindCase{"GusIrq11", CardKind::gus, 11, 0x73}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  std::function<void(DumpRig&)> build;
  const char* message;
};

class DriverFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DriverFailures, StartFailsWithItsMessageAndHooksNothing) {
  DumpRig rig;
  GetParam().build(rig);
  // Taken between build and start, so that a mask bit changed by the failed start shows up below.
  uint8_t masterMask = portIn(0x21), slaveMask = portIn(0xA1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(selectedDriver.start());
  EXPECT_EQ(GetParam().message, ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(masterMask, portIn(0x21));
  EXPECT_EQ(slaveMask, portIn(0xA1));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DriverFailures,
    ::testing::Values(
        FailureCase{"MpuAbsent",
                    [](DumpRig& r) {
                      r.build(CardKind::mpu, 2, 2);
                      // Takes the card off the bus while its settings stay. The interrupt
                      // controllers are then attached again, because the test reads their masks at
                      // 21h and A1h.
                      portReleaseAll();
                      interruptControllersAttach();
                    },
                    "MPU interface not responding!\n"},
        FailureCase{"MpuNoUart",
                    [](DumpRig& r) { r.build(CardKind::mpu, 2, 2, 2, 1, {}, Mpu401Faults{true, false}); },
                    "Cannot set UART mode!\n"},
        FailureCase{"MpuAlwaysBusy",
                    [](DumpRig& r) { r.build(CardKind::mpu, 2, 2, 2, 1, {}, Mpu401Faults{false, true}); },
                    "Cannot set UART mode!\n"},
        FailureCase{"SbNoReset",
                    [](DumpRig& r) { r.build(CardKind::sb, 5, 5, 2, 1, SoundBlasterFaults{true, false, false}); },
                    "SoundBlaster not responding!\n"},
        FailureCase{"SbBusy",
                    [](DumpRig& r) { r.build(CardKind::sb, 5, 5, 2, 1, SoundBlasterFaults{false, true, false}); },
                    "SoundBlaster timeout!\n"},
        FailureCase{"SbUartRefused",
                    [](DumpRig& r) { r.build(CardKind::sb, 5, 5, 2, 1, SoundBlasterFaults{false, false, true}); },
                    "SoundBlaster timeout!\n"},
        FailureCase{"GusWithoutMemory", [](DumpRig& r) { r.build(CardKind::gus, 11, 11, 2, 1, {}, {}, 0); },
                    "Gravis UltraSound not responding!\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Reads the in-service register of the interrupt controller at this command port: 0Bh selects it
// for the next read, and 0Ah afterwards puts the request register back. A bit still set means an
// interrupt that was not ended.
uint8_t inService(uint16_t commandPort) {
  portOut(commandPort, 0x0B);
  uint8_t isr = portIn(commandPort);
  portOut(commandPort, 0x0A);
  return isr;
}

TEST(InterruptHook, Irq10HooksVector72hClearsBit2OfA1hAndEndsEachInterruptAtBothControllers) {
  DumpRig rig;
  rig.build(CardKind::mpu, 10, 10);
  portOut(0xA1, 0xFF);
  InterruptHandler previous = getInterruptVector(0x72);
  ASSERT_TRUE(selectedDriver.start());
  EXPECT_NE(previous, getInterruptVector(0x72));
  EXPECT_EQ(0xFB, portIn(0xA1)) << "only bit 2 cleared";
  // B8h already has bit 2 clear, the line through which the second controller reaches the first,
  // so nothing needs changing here.
  EXPECT_EQ(0xB8, portIn(0x21)) << "the first controller's mask untouched";

  // Two bytes at different times: the second can only come in if the first
  // interrupt was ended at both controllers.
  rig.link.arrive(monotonicMillis() + 5, {0xF0});
  rig.link.arrive(monotonicMillis() + 10, {0xF7});
  // Passes the first byte's time at 5 ms but not the second's at 10 ms; the later wait brings the
  // clock to 12 ms.
  waitMillis(6);
  deliverPendingInterrupts();
  EXPECT_EQ(0, inService(0xA0));
  EXPECT_EQ(0, inService(0x20));
  EXPECT_EQ(0xF0, inputRingTake());
  waitMillis(6);
  deliverPendingInterrupts();
  EXPECT_EQ(0xF7, inputRingTake());

  restoreIrq();
  // The mask comes back as it was before start, FFh, and not as the value the controllers had
  // after build.
  EXPECT_EQ(0xFF, portIn(0xA1));
  EXPECT_EQ(previous, getInterruptVector(0x72));
}

TEST(InterruptHook, Irq2HooksVector0AhAndBit2OfPort21h) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, 2);
  portOut(0x21, 0xFF);
  ASSERT_TRUE(selectedDriver.start());
  EXPECT_EQ(0xFB, portIn(0x21));
  // IRQ 2 belongs to the first controller, so the second one's mask must keep its value.
  EXPECT_EQ(0x9D, portIn(0xA1));
  EXPECT_NE(nullptr, getInterruptVector(0x0A));
  restoreIrq();
  EXPECT_EQ(0xFF, portIn(0x21));
  EXPECT_EQ(nullptr, getInterruptVector(0x0A));
}

TEST(InterruptHook, PolledBytesArrivingWhileSendingWaitInTheRing) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, -1);
  ASSERT_TRUE(selectedDriver.start());
  rig.link.arriveNow({0xF0, 0x41, 0xF7});
  selectedDriver.writeByte(0xFE);
  // Adding 1024 before the remainder keeps the count right once the write index has wrapped: write
  // 2 and read 1023 give 3.
  EXPECT_EQ(3, (inputRing.writeIndex - inputRing.readIndex + 1024) % 1024);
  EXPECT_EQ(0xF0, selectedDriver.readByte());
}

// More than the ring holds: it fills to one place short of its size, the rest waits
// in the card, and every byte comes out once, in order, as the indices wrap.
TEST(InterruptHook, PolledBytesBeyondTheRingsRoomWaitInTheCard) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, -1);
  ASSERT_TRUE(selectedDriver.start());
  std::vector<uint8_t> sent(2500);
  // The pattern repeats every 127 bytes, which does not divide 1024, so a slip by a whole ring
  // would show: byte 1024 is 8, not 0. The values also stay below 80h, clear of MIDI status bytes.
  for (size_t i = 0; i < sent.size(); i++) sent[i] = uint8_t(i % 127);
  rig.link.arriveNow(sent);
  std::vector<uint8_t> got;
  for (int b = selectedDriver.readByte(); b >= 0; b = selectedDriver.readByte()) {
    got.push_back(uint8_t(b));
    if (got.size() == 1) {
      // One place stays free so that a full ring differs from an empty one. It holds 1023 bytes at
      // most, and the first read has just taken one.
      EXPECT_EQ(1022, (inputRing.writeIndex - inputRing.readIndex + 1024) % 1024);
    }
  }
  EXPECT_EQ(sent, got);
}

TEST(SoundBlaster, Version1RunsPolledWhateverTheSettingSays) {
  DumpRig rig;
  rig.build(CardKind::sb, 5, 5, 1, 5);
  ASSERT_TRUE(selectedDriver.start());
  // The driver overwrites the setting of 5 with -1, so code that looks at the setting later sees a
  // polled card.
  EXPECT_EQ(-1, utilitySettings.irq);
  EXPECT_EQ(nullptr, getInterruptVector(0x0D));
  rig.link.arriveNow({0x41});
  EXPECT_EQ(0x41, selectedDriver.readByte());
}

TEST(SoundBlaster, Version4HandsOverToItsMpu401) {
  DumpRig rig;
  rig.build(CardKind::sb16, 5, 5);
  ASSERT_TRUE(selectedDriver.start());
  EXPECT_STREQ("MPU", utilitySettings.interfaceName);
  EXPECT_EQ(0x330, utilitySettings.port);
  EXPECT_EQ(5, utilitySettings.irq);
  // The handover replaces the selected driver itself, not just the settings; comparing the
  // function pointers proves it.
  EXPECT_EQ(mpuDriver.readByte, selectedDriver.readByte);
  EXPECT_NE(nullptr, getInterruptVector(0x0D));
  rig.link.arriveNow({0xF0});
  int b = -1;
  for (int i = 0; i < 10 && b < 0; i++) b = selectedDriver.readByte();
  EXPECT_EQ(0xF0, b);
}

struct DetectCase {
  const char* name;
  const char* variable;
  const char* value;   // nullptr: unset
  int (*detect)();
  int port, irq;
};

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, EnvironmentGivesPortAndIrq) {
  const DetectCase& c = GetParam();
  DumpRig rig;
  rig.build(CardKind::mpu, 2, 2);
  // Wipes the port and IRQ that build filled in, so the values checked below can only come from
  // detect.
  clearUtilitySettings();
  if (c.value)
    setenv(c.variable, c.value, 1);
  else
    unsetenv(c.variable);
  // The result is not checked: the rig holds only an MPU card, and the case is about what detect
  // reads from the variable.
  c.detect();
  unsetenv(c.variable);
  EXPECT_EQ(c.port, utilitySettings.port);
  EXPECT_EQ(c.irq, utilitySettings.irq);
}

// Ports are read as hexadecimal and IRQs as decimal, so "a240 i10" gives 240h and 10. In ULTRASND
// the last number is the IRQ used, 7 and not 11. Missing parts fall back to 220h and 7 for
// BLASTER, and to IRQ 5 for ULTRASND.
INSTANTIATE_TEST_SUITE_P(
    Variables, Detection,
    ::testing::Values(DetectCase{"BlasterA220I5", "BLASTER", "A220 I5 D1", soundBlasterDriver.detect, 0x220, 5},
                      DetectCase{"BlasterLowerCase", "BLASTER", "a240 i10 d1", soundBlasterDriver.detect, 0x240, 10},
                      DetectCase{"BlasterWithoutLetters", "BLASTER", "D1 T3", soundBlasterDriver.detect, 0x220, 7},
                      DetectCase{"BlasterUnset", "BLASTER", nullptr, soundBlasterDriver.detect, 0x220, 7},
                      DetectCase{"UltraSnd", "ULTRASND", "240,1,1,11,7", ultraSoundDriver.detect, 0x240, 7},
                      DetectCase{"UltraSndPortOnly", "ULTRASND", "260", ultraSoundDriver.detect, 0x260, 5}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(Detection, EachKindIsFoundInTableOrder) {
  struct Expect {
    CardKind kind;
    const char* name;
    int port;
  } cases[] = {{CardKind::gus, "GUS", 0x240}, {CardKind::sb, "SB", 0x220}, {CardKind::mpu, "MPU", 0x330},
               {CardKind::sb16, "MPU", 0x330}};
  // Stays set for all four cards, so the variable alone must not make an UltraSound be found where
  // another card is fitted.
  setenv("ULTRASND", "240,1,1,11,7", 1);
  for (const Expect& e : cases) {
    DumpRig rig;
    rig.build(e.kind, 5, 5);
    clearUtilitySettings();
    const char* found = nullptr;
    for (const InterfaceRow* row = interfaceTable; row->name && !found; row++)
      if (row->driver.detect()) found = row->name;
    ASSERT_NE(nullptr, found) << e.name;
    // Compares the name left in the settings, not the row's. The sb16 rig answers at both 220h and
    // 330h, and must end as MPU at 330h.
    EXPECT_STREQ(e.name, utilitySettings.interfaceName);
    EXPECT_EQ(e.port, utilitySettings.port) << e.name;
  }
  unsetenv("ULTRASND");
}

TEST(Echo, PassesWaitingInputToTheOutputOnlyWhenSet) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, -1);
  ASSERT_TRUE(selectedDriver.start());
  rig.link.arriveNow({0x90, 0x3C, 0x40});
  // With echo off this must also leave the three bytes waiting, since the second call is expected
  // to send them all.
  echoInput();
  EXPECT_TRUE(rig.link.sent.empty());
  utilitySettings.echo = 1;
  echoInput();
  EXPECT_EQ((Bytes{0x90, 0x3C, 0x40}), rig.link.sent);
}

TEST(ReadMidiByte, DropsRealTimeBytesUnlessRealtimeData) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, -1);
  ASSERT_TRUE(selectedDriver.start());
  rig.link.arriveNow({0xF8, 0xFE, 0xF8});
  // A dropped byte gives -1, just as an empty input does. Each call drops no more than one byte
  // here, or no F8h would be left for the third read.
  EXPECT_EQ(-1, readMidiByte());
  EXPECT_EQ(-1, readMidiByte());
  utilitySettings.realtimeData = 1;
  EXPECT_EQ(0xF8, readMidiByte());
}

}  // namespace
