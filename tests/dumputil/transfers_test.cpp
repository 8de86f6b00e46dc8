// Receiving and sending against the card models under the virtual clock.
#include "dump_rig.h"
#include "dumputil/dump_memory.h"
#include "dumputil/transfers.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs receiveDump and sendFile against models of the three card kinds, then checks toneLostAt on
// plain byte arrays. A test schedules incoming bytes on rig.link at times of the virtual clock and
// then calls receive or send, which runs the transfer to its end. The outcome is read from several
// places: the file, the captured standard output, the console text with its dots and byte counts,
// and the link's record of bytes sent and their times. Keys are typed either before the transfer
// or from a link callback at an exact byte. Settings and the memory budget are globals that the
// transfers read, so tests set them before the call.
Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The mask keeps the data below 80h, so no data byte can look like F0 or F7 and the message is
// exactly dataBytes + 2 long. With another seed the data differs, so blocks stored in the wrong
// order would show: seed 0 starts 00 07 0E, seed 1 starts 01 08 0F.
Bytes sysex(size_t dataBytes, uint8_t seed = 0) {
  Bytes m = {0xF0};
  for (size_t i = 0; i < dataBytes; i++) m.push_back(uint8_t((i * 7 + seed) & 0x7F));
  m.push_back(0xF7);
  return m;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Transfers : public ::testing::TestWithParam<CardKind> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/syxdump-transfer-XXXXXX";
    dir = mkdtemp(pattern);
    file = dir + "/DUMP.SYX";
    int irq = GetParam() == CardKind::gus ? 11 : 5;
    rig.build(GetParam(), irq, irq);
    // The transfers go through the selected driver, so it has to be started first. If it fails,
    // the test body is not run.
    ASSERT_TRUE(selectedDriver.start());
    // The text gathers in the member for the whole test, so a test with several transfers clears
    // it between them.
    consoleCapture(&console);
  }
  void TearDown() override {
    // Undoes the limit set by WhenMemoryRunsOutWhatCameIsKept, which would cut short large dumps
    // in later tests.
    dumpMemoryBudget = -1;
    std::system(("rm -rf " + dir).c_str());
  }
  // Runs receiveDump; its standard output.
  std::string receive() {
    ::testing::internal::CaptureStdout();
    receiveDump(file.c_str());
    return ::testing::internal::GetCapturedStdout();
  }
  std::string send(const Bytes& content) {
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // sendFile opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    ::testing::internal::CaptureStdout();
    sendFile(file.c_str());
    return ::testing::internal::GetCapturedStdout();
  }
  DumpRig rig;
  std::string dir, file, console;
};

struct FilterCase {
  const char* name;
  int sysexOnly, realtimeData;
  Bytes stream, stored;
  // One dot is expected for each F7 stored, not for each block or byte.
  int dots;
};

const Bytes tone = sysex(3);   // F0 00 07 0E F7

TEST_P(Transfers, FiltersAsSysexOnlyAndRealtimeDataSay) {
  // With sysexOnly the stream F8 F8 90 3C 40 is skipped up to the first F0. realtimeData then
  // decides only about bytes inside a message: F8 between F0 and F7 is kept, but FE after an F7 is
  // dropped because no message is open.
  const FilterCase cases[] = {
      {"clocks and a note before F0", 1, 0, Bytes{0xF8, 0xF8, 0x90, 0x3C, 0x40} + tone, tone, 1},
      {"any first byte starts", 0, 0, Bytes{0xF8, 0x90, 0x3C, 0x40} + tone, Bytes{0x90, 0x3C, 0x40} + tone, 1},
      {"real-time bytes start too", 0, 1, Bytes{0xF8, 0x90} + tone, Bytes{0xF8, 0x90} + tone, 1},
      {"real-time inside kept, between not", 1, 1, Bytes{0xF8, 0xF0, 0x41, 0xF8, 0x35, 0xF7, 0xFE, 0xF0, 0x42, 0xF7},
       Bytes{0xF0, 0x41, 0xF8, 0x35, 0xF7, 0xF0, 0x42, 0xF7}, 2},
      {"real-time inside dropped", 1, 0, Bytes{0xF0, 0x41, 0xF8, 0x35, 0xF7}, Bytes{0xF0, 0x41, 0x35, 0xF7}, 1},
      {"two messages two dots", 1, 0, tone + tone, tone + tone, 2},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    utilitySettings.sysexOnly = int16_t(c.sysexOnly);
    utilitySettings.realtimeData = int16_t(c.realtimeData);
    console.clear();
    // Scheduled ahead of the clock, so receiveDump is already waiting when the first byte comes.
    rig.link.arrive(monotonicMillis() + 100, c.stream);
    std::string out = receive();
    EXPECT_EQ(c.stored, readBytes(file));
    EXPECT_EQ(std::string(size_t(c.dots), '.'), console);
    char total[64];
    snprintf(total, sizeof total, "\nReceived bytes: %6ld  \n", long(c.stored.size()));
    EXPECT_NE(std::string::npos, out.find(total)) << out;
    EXPECT_EQ(std::string::npos, out.find("not properly terminated"));
    // Without this a case that stored nothing could be judged by the file of the case before.
    unlink(file.c_str());
  }
}

TEST_P(Transfers, AnUnterminatedDumpIsSavedWithTheWarning) {
  // There is no F7, so only the timeout ends this dump.
  rig.link.arrive(monotonicMillis() + 10, {0xF0, 0x41, 0x35});
  std::string out = receive();
  EXPECT_EQ((Bytes{0xF0, 0x41, 0x35}), readBytes(file));
  EXPECT_NE(std::string::npos,
            out.find("Sysex message not properly terminated! Data is probably corrupted.\nData saved in file " + file))
      << out;
}

// Timeout milliseconds after the last byte, never before: a short Timeout too, which
// whole ticks of the 18.2 Hz clock would cut to almost nothing.
TEST_P(Transfers, TheDumpEndsTimeoutMillisecondsAfterTheLastByte) {
  for (int timeout : {1000, 2000, 100, 30}) {
    SCOPED_TRACE(timeout);
    utilitySettings.timeout = int16_t(timeout);
    rig.link.arrive(monotonicMillis() + 10, tone);
    receive();
    // Measured from the last byte the link handed over to the return of receiveDump. For a Timeout
    // of 30 it must be 30 to 32 ms; the lower limit has no slack.
    uint64_t quiet = monotonicMillis() - rig.link.lastReceivedAtMs;
    EXPECT_GE(quiet, uint64_t(timeout));
    EXPECT_LE(quiet, uint64_t(timeout) + 2);
    unlink(file.c_str());
  }
}

TEST_P(Transfers, AByteBeforeTheDeadlineContinuesTheDumpOneAfterItDoesNot) {
  uint64_t t = monotonicMillis() + 10;
  rig.link.arrive(t, tone);
  // With a Timeout of 1000 the second tone restarts the wait, so the dump ends near t + 1900 and
  // the tone at t + 3000 is too late.
  rig.link.arrive(t + 900, tone);    // within 18 ticks of the first
  rig.link.arrive(t + 3000, tone);   // long after the dump ended
  receive();
  EXPECT_EQ(tone + tone, readBytes(file));
}

TEST_P(Transfers, MoreThanOneBlockIsOneContinuousFile) {
  // 20002 + 20002 + 7 = 40011 bytes, more than one block of 32000. The block ends inside the
  // second message, so a byte lost or doubled at the seam changes the file.
  Bytes big = sysex(20000, 1) + sysex(20000, 2) + sysex(5, 3);
  // As it comes off a MIDI cable: a byte every 0.32 ms, here 3 every millisecond.
  uint64_t t = monotonicMillis() + 5;
  // Bytes 0 to 2 come at t, 3 to 5 at t + 1, and so on.
  for (size_t i = 0; i < big.size(); i += 3)
    rig.link.arrive(t + i / 3, Bytes(big.begin() + long(i), big.begin() + long(std::min(i + 3, big.size()))));
  std::string out = receive();
  EXPECT_EQ(big, readBytes(file));
  EXPECT_EQ("...", console);
  EXPECT_NE(std::string::npos, out.find("Received bytes:  " + std::to_string(big.size()) + "  \n")) << out;
}

TEST_P(Transfers, WhenMemoryRunsOutWhatCameIsKept) {
  dumpMemoryBudget = 32000 + 2000;   // the first block, then a short one, then nothing
  Bytes big = sysex(40000);
  rig.link.arrive(monotonicMillis() + 5, big);
  ::testing::internal::CaptureStderr();
  receive();
  std::string errors = ::testing::internal::GetCapturedStderr();
  Bytes kept = readBytes(file);
  // More than 32000 shows that the short second block was used as well. The exact size is left
  // open; the file must be an unbroken beginning of the dump, and the message must give the same
  // count.
  ASSERT_GT(kept.size(), 32000u);
  EXPECT_LT(kept.size(), 34000u);
  EXPECT_EQ(Bytes(big.begin(), big.begin() + long(kept.size())), kept);
  EXPECT_EQ("Out of memory after " + std::to_string(kept.size()) + " bytes!\n", errors);
}

TEST_P(Transfers, AKeyWhileWaitingEndsThisFileOnlyAndIsRead) {
  // The key is there before any data, and nothing is scheduled to arrive.
  consoleType('x');
  std::string out = receive();
  EXPECT_FALSE(exists(file));
  EXPECT_NE(std::string::npos, out.find("No data to put in file!\n")) << out;
  EXPECT_FALSE(consoleKeyWaiting());
}

TEST_P(Transfers, AKeyEndingADumpStaysForTheNextFile) {
  uint64_t t = monotonicMillis() + 10;
  rig.link.arrive(t, Bytes{0xF0, 0x41});
  rig.link.arrive(t + 5, Bytes{0x42});
  // Called with the number of bytes received so far, so the key comes together with the third
  // byte.
  rig.link.onReceive = [](size_t received) {
    if (received == 3) consoleType(' ');
  };
  receive();
  EXPECT_EQ((Bytes{0xF0, 0x41}), readBytes(file)) << "the byte that came with the key is dropped";
  EXPECT_TRUE(consoleKeyWaiting());
  unlink(file.c_str());
  // The tone is due in 10 ms, but the key left over from the first dump ends this one before that.
  rig.link.arrive(monotonicMillis() + 10, tone);
  std::string out = receive();
  EXPECT_NE(std::string::npos, out.find("No data to put in file!")) << out;
}

TEST_P(Transfers, SendsTheFileUnchangedWithDelay2AfterEveryF7) {
  Bytes bank = tone + sysex(60) + tone;
  std::string out = send(bank);
  EXPECT_EQ(bank, rig.link.sent);
  EXPECT_EQ("Sending " + std::to_string(bank.size()) + " bytes from file " + file + "\n", out);
  // The indices of the first byte of the second and third message: 5, and 5 + 62 = 67. The byte
  // before each is an F7, so the gap between the two must be at least Delay2.
  size_t first = tone.size(), second = first + 62;
  EXPECT_GE(rig.link.sentAtMs[first] - rig.link.sentAtMs[first - 1], 50u);
  EXPECT_GE(rig.link.sentAtMs[second] - rig.link.sentAtMs[second - 1], 50u);
  EXPECT_LT(rig.link.sentAtMs[first - 1] - rig.link.sentAtMs[0], 5u) << "no pause inside a message";
  EXPECT_NE(std::string::npos, console.find("Bytes sent:     72 \r\n")) << console;
}

TEST_P(Transfers, EscTakesEffectAfterTheMessagesF7) {
  Bytes file2 = tone + sysex(10) + tone;
  rig.link.onTransmit = [](size_t sent) {
    // The first message is 5 bytes, so byte 7 is the second byte of a message of 12. Sending still
    // runs to its F7 and stops at 5 + 12 = 17; the third message stays unsent.
    if (sent == 7) consoleType(27);   // inside the second message
  };
  send(file2);
  EXPECT_EQ(tone.size() + 12, rig.link.sent.size());
  EXPECT_NE(std::string::npos, console.find("Bytes sent:     17 **Aborted!**\r\n")) << console;
}

TEST_P(Transfers, AnotherKeyIsDroppedAndSendingGoesOn) {
  consoleType('a');
  send(tone + tone);
  EXPECT_EQ(tone + tone, rig.link.sent);
  EXPECT_FALSE(consoleKeyWaiting());
}

TEST_P(Transfers, AFileWithoutF7IsSentWholeInPartsWithoutPausesOrKeyChecks) {
  Bytes noEnd(150000, 0x41);
  // Esc would abort, but keys are looked at only after an F7, and this file has none.
  consoleType(27);
  uint64_t before = monotonicMillis();
  std::string out = send(noEnd);
  EXPECT_EQ(noEnd.size(), rig.link.sent.size());
  // Less than a single Delay2 on the virtual clock, so no pause was made between the parts either.
  EXPECT_LT(monotonicMillis() - before, 50u);
  EXPECT_TRUE(consoleKeyWaiting()) << "the key was never read";
  // The file goes out in parts of 64000: 64000 + 64000 + 22000. Each count ends in a carriage
  // return, so the next one overwrites it on the screen.
  EXPECT_EQ("Bytes sent:      0  \rBytes sent:  64000  \rBytes sent: 128000  \rBytes sent: 150000 \r\n", console);
  EXPECT_EQ("Sending 150000 bytes from file " + file + "\n", out);
  // Takes the key out again, so that it does not wait for a later test.
  consoleReadKey();
}

TEST_P(Transfers, AnEmptyFileSendsNothing) {
  std::string out = send(Bytes());
  EXPECT_EQ("Sending 0 bytes from file " + file + "\n", out);
  EXPECT_TRUE(rig.link.sent.empty());
  // The closing count appears even though no part was sent.
  EXPECT_EQ("Bytes sent:      0 \r\n", console);
}

TEST_P(Transfers, WithEchoIncomingBytesFollowEachF7) {
  utilitySettings.echo = 1;
  // These bytes are already waiting when sending starts. They may go out only after the F7, since
  // echoing them earlier would break the message apart.
  rig.link.arriveNow({0x90, 0x3C, 0x40});
  send(tone);
  EXPECT_EQ(tone + Bytes({0x90, 0x3C, 0x40}), rig.link.sent);
}

// Each test above runs once for every card kind, and the kind's name becomes the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, Transfers, ::testing::Values(CardKind::mpu, CardKind::sb, CardKind::gus),
                         [](const ::testing::TestParamInfo<CardKind>& info) {
                           return std::string(info.param == CardKind::mpu  ? "Mpu"
                                              : info.param == CardKind::sb ? "SoundBlaster"
                                                                           : "UltraSound");
                         });

TEST(TransfersPolled, SoundBlasterVersion1ReceivesAndSends) {
  DumpRig rig;
  rig.build(CardKind::sb, 5, 5, 1, 5);
  ASSERT_TRUE(selectedDriver.start());
  std::string console;
  consoleCapture(&console);
  char pattern[] = "/tmp/syxdump-transfer-XXXXXX";
  std::string dir = mkdtemp(pattern), file = dir + "/A.SYX";
  rig.link.arrive(monotonicMillis() + 10, Bytes{0xF8} + tone + tone);
  ::testing::internal::CaptureStdout();
  receiveDump(file.c_str());
  // Sends the file just received, so one stream checks both directions: the leading F8 is filtered
  // out on the way in and must be missing from what goes out.
  sendFile(file.c_str());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tone + tone, readBytes(file));
  EXPECT_EQ(tone + tone, rig.link.sent);
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace

// Where a lost port leaves a bank (a tone message and its tone-number message for
// each tone) and a file of bare tone messages: the first tone not wholly arrived.
TEST(LostPort, TheToneNamedIsTheFirstNotWhollyArrived) {
  const char* fixtures = getenv("TIMBRIX_FIXTURES");
  std::ifstream in(std::string(fixtures ? fixtures : "tests/fixtures") + "/jx8p-factory-bank-1-32.syx",
                   std::ios::binary);
  const std::vector<uint8_t> bank{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Each tone takes 78 bytes, a tone message of 67 and a number message of 11, and 32 * 78 = 2496.
  // The offsets below rely on this size, so a missing or different file ends the test here.
  ASSERT_EQ(2496u, bank.size());
  std::vector<uint8_t> tonesOnly;
  // Keeps the first 67 bytes of each 78, which leaves three tone messages without their numbers,
  // 201 bytes in all.
  for (int t = 0; t < 3; t++) tonesOnly.insert(tonesOnly.end(), bank.begin() + 78 * t, bank.begin() + 78 * t + 67);
  const struct {
    const char* what;
    // A reference, because the check below tells the two files apart by address; a copy would
    // always count as the bare one.
    const std::vector<uint8_t>& file;
    long arrived;
    // Counted from 1; 0 means that everything arrived. In the bank a tone counts only with its
    // number message: 78 * 10 + 67 = 847 bytes are ten whole tones and an eleventh without its
    // number, so 11 is lost, and 11 bytes more move it to 12. In the bare file 67 bytes are a
    // whole tone, so 97 bytes cut the second and 134 bytes leave the third as the first one lost.
    int lost;
  } cases[] = {
      {"nothing arrived", bank, 0, 1},
      {"the first tone message, not its number", bank, 67, 1},
      {"the first tone and its number", bank, 78, 2},
      {"ten tones and the eleventh's tone message", bank, 78 * 10 + 67, 11},
      {"ten tones and the eleventh's number too", bank, 78 * 11, 12},
      {"all but the last number message", bank, 2496 - 11, 32},
      {"everything", bank, 2496, 0},
      {"bare tones: the second cut", tonesOnly, 67 + 30, 2},
      {"bare tones: two whole", tonesOnly, 134, 3},
  };
  for (const auto& c : cases) {
    int tones = 0;
    EXPECT_EQ(c.lost, toneLostAt(c.file.data(), c.file.size(), c.arrived, &tones)) << c.what;
    // The number of tones is that of the whole file, whatever part of it arrived.
    EXPECT_EQ(&c.file == &bank ? 32 : 3, tones) << c.what;
  }
}
