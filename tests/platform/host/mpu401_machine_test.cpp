// The MPU-401 model on the port bus, built from JXP_MACHINE.
#include "platform/machine/clock.h"
#include "platform/host/host_midi.h"
#include "platform/host/machine_start.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Drives the card model through portIn and portOut under a virtual clock, with two files in a
// temporary directory as the ends of its MIDI cable. A test puts its configuration in JXP_MACHINE
// through start, then checks the port bytes, the output file or the resolved description. Teardown
// stops the machine before it removes the variable and the files.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(9, 0, 0, 0);
    char pattern[] = "/tmp/timbrix-machine-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    out = dir + "/out.bin";
    in = dir + "/in.bin";
    // These bytes wait before any machine starts, so the first test can see that the card neither
    // shows them at idle nor delivers them after a reset.
    std::ofstream(in, std::ios::binary) << std::string("\x90\x3C\x40", 3);
  }
  void TearDown() override {
    machineStop();
    unsetenv("JXP_MACHINE");
    std::system(("rm -rf " + dir).c_str());
  }
  // Returns false with the reason in error. The text is cleared first, so a reason left by an
  // earlier refusal cannot pass for this one's.
  bool start(const std::string& machine) {
    setenv("JXP_MACHINE", machine.c_str(), 1);
    error.clear();
    return machineStart("TEST", error);
  }
  std::string outText() {
    std::stringstream s;
    s << std::ifstream(out, std::ios::binary).rdbuf();
    return s.str();
  }
  std::string dir, out, in, error;
};

TEST_F(MachineTest, ResetAndUartCommandsAreAcknowledgedAndDataFlowsInUartMode) {
  ASSERT_TRUE(start("mpu401 base=300 irq=5 midi=file:" + out + "," + in)) << error;
  EXPECT_EQ(0xFF, portIn(0x331)) << "nothing at the default base";
  // Both status bits are active low: bit 7 set means no byte to read, bit 6 clear means a write is
  // taken.
  EXPECT_EQ(0x80, portIn(0x301) & 0xC0) << "idle: nothing to read, ready to write";
  portOut(0x300, 0x11);   // not in UART mode: ignored
  portOut(0x301, 0xFF);
  EXPECT_EQ(0, portIn(0x301) & 0x80);
  EXPECT_EQ(0xFE, portIn(0x300));
  EXPECT_EQ(0x80, portIn(0x301) & 0x80) << "input that came before UART mode is dropped";
  // Appended before the UART command, yet the command's FEh is read first and these two follow it
  // in order.
  std::ofstream(in, std::ios::binary | std::ios::app) << std::string("\xF8\x41", 2);
  portOut(0x301, 0x3F);
  EXPECT_EQ(0xFE, portIn(0x300));
  EXPECT_EQ(0, portIn(0x301) & 0x80);
  EXPECT_EQ(0xF8, portIn(0x300));
  EXPECT_EQ(0x41, portIn(0x300));
  EXPECT_EQ(0x80, portIn(0x301) & 0x80);
  portOut(0x300, 0xB0);
  portOut(0x300, 0x7B);
  portOut(0x300, 0x00);
  // The length is given because the message ends in a zero byte. The match also shows that 11h,
  // written before UART mode, never reached the file.
  EXPECT_EQ(std::string("\xB0\x7B\x00", 3), outText());
  portOut(0x301, 0xFF);   // leaves UART mode
  EXPECT_EQ(0xFE, portIn(0x300));
  portOut(0x300, 0x22);
  EXPECT_EQ(3u, outText().size());
}

TEST_F(MachineTest, StatusShowsBusyWhileTheTransmitBufferIsFull) {
  ASSERT_TRUE(start("mpu401 midi=file:" + out)) << error;
  portOut(0x331, 0x3F);
  portIn(0x330);
  int written = 0;
  while (!(portIn(0x331) & 0x40) && written < 1000) portOut(0x330, static_cast<uint8_t>(written++ & 0x7F));
  EXPECT_LT(written, 100);
  // At 320 microseconds a byte, 5 ms is time for about 15 bytes, so the full buffer has room
  // again.
  advanceVirtualClock(5);
  EXPECT_EQ(0, portIn(0x331) & 0x40);
}

TEST_F(MachineTest, TestSwitchesAndResolvedDescription) {
  ASSERT_TRUE(start("mpu401 base=330 midi=file:" + out + " test=ack-reset-only; mpu401 base=300 irq=3 midi=none test=busy"))
      << error;
  portOut(0x331, 0xFF);
  EXPECT_EQ(0xFE, portIn(0x330));
  portOut(0x331, 0x3F);
  EXPECT_EQ(0x80, portIn(0x331) & 0x80) << "the UART command is not acknowledged";
  EXPECT_EQ(0x40, portIn(0x301) & 0x40);
  // The first card names no irq and its description adds none: what was written comes back
  // unchanged.
  EXPECT_EQ("mpu401 base=330 midi=file:" + out + " test=ack-reset-only; mpu401 base=300 irq=3 midi=none test=busy",
            machineResolvedDescription());
}

TEST_F(MachineTest, QuotedValuesAndNone) {
  ASSERT_TRUE(start("none")) << error;
  EXPECT_EQ("none", machineResolvedDescription());
  EXPECT_EQ(0xFF, portIn(0x331));
  // Unquoted, the blank would end the value and the semicolon would begin another card.
  std::string spaced = dir + "/with blank;semi.bin";
  ASSERT_TRUE(start("mpu401 midi=\"file:" + spaced + "\"")) << error;
  EXPECT_EQ("mpu401 midi=\"file:" + spaced + "\"", machineResolvedDescription());
  setenv("JXP_MACHINE", machineResolvedDescription().c_str(), 1);
  ASSERT_TRUE(machineStart("TEST", error)) << "a child can start from the description: " << error;
}

TEST_F(MachineTest, UnusableConfigurationsAreRefusedWithAReason) {
  const char* bad[] = {"mpu401 base=33G", "mpu401 irq=x", "mpu401 irq=16", "toaster base=1", "mpu401 base",
                       "mpu401 midi=\"unclosed", "mpu401 test=sometimes"};
  for (const char* machine : bad) {
    SCOPED_TRACE(machine);
    EXPECT_FALSE(start(machine));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(0xFF, portIn(0x331));
  }
}

// Numbers that do not fit and keys a card does not take are refused by name, so
// that whatever is accepted reads back the same from its description.
TEST_F(MachineTest, NumbersOutOfRangeAndUnknownKeysAreNamed) {
  // The error must contain the text in named. Bases are hexadecimal, so 100000330 cut to 32 bits,
  // or 10330 cut to 16, would pass as a plain 330.
  struct Case {
    const char* machine;
    const char* named;
  } cases[] = {
      {"mpu401 base=100000330", "base=100000330"},
      {"mpu401 base=10330", "base=10330"},
      {"mpu401 irq=99999999999999999999", "irq=99999999999999999999"},
      {"gus memory=2048", "memory=2048"},
      {"mpu401 bsae=300", "\"bsae\""},
      {"sb base=020 m\"iia d=b|c\"", "\"miia d\""},
      {"none base=330", "\"base\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_FALSE(start(c.machine));
    EXPECT_NE(std::string::npos, error.find(c.named)) << error;
    EXPECT_EQ(0xFF, portIn(0x331));
  }
  // Accepted spellings: an h suffix, a 0x prefix, a negative irq and needless quotes. The
  // description may spell them differently, but a start from it must give the same text again.
  ASSERT_TRUE(start("sb base=220h irq=-1 dsp=4.05 mpu=0x330 midi=\"none\"; mpu401 base=300 midi=none")) << error;
  std::string description = machineResolvedDescription();
  setenv("JXP_MACHINE", description.c_str(), 1);
  ASSERT_TRUE(machineStart("TEST", error)) << description << ": " << error;
  EXPECT_EQ(description, machineResolvedDescription());
}

// A card answers with no cable plugged in: without any host MIDI system the card is
// there, and its cable waits for a server.
TEST_F(MachineTest, WithoutHostMidiTheDefaultCardAnswersAndItsCableWaits) {
  if (hostMidiProbe() != hostApiNone) GTEST_SKIP() << "a host MIDI system answers here";
  unsetenv("JXP_MACHINE");
  // A server name that nothing answers to keeps the cable waiting even where JACK is installed.
  setenv("JACK_DEFAULT_SERVER", "timbrix-no-such-server", 1);
  ASSERT_TRUE(machineStart("TEST", error)) << error;
  portOut(0x331, 0xFF);   // a program's reset
  EXPECT_EQ(0xFE, portIn(0x330));
  EXPECT_EQ(midiCableNoServer, machineMidiStatus().state);
  EXPECT_EQ("mpu401 base=330 irq=2 midi=jack:auto", machineResolvedDescription()) << "a child waits too";
  unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
