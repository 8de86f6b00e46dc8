// Messages with a pause after them, through the editor's MPU-401 driver and an
// emulated card whose cable goes to a file, on the virtual clock: each message
// reaches the cable the moment the pause after the one before it is over on a
// line behind the port, not before and not later.
#include "editor/midi/mpu_port.h"
#include "editor/midi/paced_messages.h"
#include "editor/tone/editor_settings.h"
#include "platform/machine/cpu.h"
#include "platform/machine/machine.h"
#include "platform/runtime/service.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes sysex(size_t size, uint8_t fill) {
  Bytes m(size, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

class PacedMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(8, 0, 0, 0);
    char pattern[] = "/tmp/timbrix-paced-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    setenv("JXP_MACHINE", ("mpu401 base=330 midi=file:" + dir + "/out.bin").c_str(), 1);
    std::string error;
    ASSERT_TRUE(machineBuild("TEST", error)) << error;
    editorSettings.mpuBase = 0x330;
    mpu = {0, 0, -1, 150, 0, 0, 0};
    portOut(0x331, mpuCommandUartMode);
    ASSERT_EQ(mpuAcknowledge, portIn(0x330));
    waitMillis(100);
  }
  void TearDown() override {
    machineStop();
    unsetenv("JXP_MACHINE");
    std::system(("rm -rf " + dir).c_str());
  }
  uint64_t send(const Bytes& m, int pause) {
    sent.insert(sent.end(), m.begin(), m.end());
    return sendPacedMessage(m.data(), m.size(), pause);
  }
  Bytes cable() {
    std::stringstream s;
    s << std::ifstream(dir + "/out.bin", std::ios::binary).rdbuf();
    std::string t = s.str();
    return Bytes(t.begin(), t.end());
  }
  std::string dir;
  Bytes sent;
};

TEST_F(PacedMessagesTest, EachMessageReachesThePortWhenThePauseBeforeItIsOver) {
  Bytes tone = sysex(67, 0x11), number = sysex(11, 0x22), notesOff = {0xB0, 123, 0};
  uint64_t numberAt = send(number, 50);
  // 3.52 ms on the line, then 50: the next whole millisecond of the virtual clock.
  // The tone's 67 bytes take 16 ms to enter the card: they went in meanwhile.
  uint64_t toneAt = send(tone, 50);
  EXPECT_EQ(numberAt + 54, toneAt);
  numberAt = send(number, 50);
  EXPECT_EQ(toneAt + 72, numberAt) << "21.44 ms on the line, then 50";
  // A message that asks for no pause itself keeps the one before it.
  uint64_t firstAt = send(notesOff, 0);
  EXPECT_EQ(numberAt + 54, firstAt);
  EXPECT_EQ(firstAt, send(notesOff, 0)) << "no pause asked: at once";
  EXPECT_EQ(sent, cable());
}

TEST_F(PacedMessagesTest, APauseLongSinceOverIsNotWaitedFor) {
  Bytes number = sysex(11, 0x22);
  send(number, 50);
  waitMillis(200);
  uint64_t before = monotonicMillis();
  EXPECT_EQ(before, send(number, 0));
  EXPECT_EQ(sent, cable());
}

}  // namespace
