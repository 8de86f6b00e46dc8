// The settings file: every line rule as a table, the first-run file byte for byte,
// and the file's name beside the program.
#include "dump_rig.h"
#include "dumputil/settings_handover.h"
#include "dumputil/settings_place.h"
#include "platform/host/program_path.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace {

// Checks reading and writing of the settings file through the global utilitySettings. The table
// cases each write a small file, clear the settings, read the file and compare the fields and the
// text on standard error. The writing tests build a machine with a DumpRig first, since the rows
// written depend on the card found there, and compare the result with one expected text. The tests
// of handed-over settings put values in an environment variable, which count over both the file
// and the detected card. Environment, settings and input ring belong to the whole process, so a
// test sets up what it depends on.
std::string tempDir() {
  char pattern[] = "/tmp/syxdump-settings-XXXXXX";
  return mkdtemp(pattern);
}

std::string readText(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

struct LineCase {
  const char* name;
  const char* text;       // the whole file
  // False does not mean that nothing was stored: the good lines of a refused file still take
  // effect, as BadNumberReadingGoesOn shows with Irq=3 after a bad Delay1.
  bool ok;                // no errors
  const char* message;    // a message that must be on standard error ("" none)
  // The values expected after reading, for refused files too. The port is compared as a signed
  // 16-bit number, so 0FFFFh is expected as -1.
  int port, irq, echo, delay1;
  const char* interfaceName;
};

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLines, ReadAsTheRulesSay) {
  const LineCase& c = GetParam();
  std::string dir = tempDir(), path = dir + "/syxdump.ini";
  // The unnamed stream closes at the end of this statement, so the text is on the disk before it
  // is read.
  std::ofstream(path, std::ios::binary) << c.text;
  // Fields keep their values when the file does not name them, so what an earlier case read would
  // show up here. The cases without a Port or Irq line expect 0 because of this call.
  clearUtilitySettings();
  utilitySettings.delay1 = 77;   // a field the file does not name keeps its value
  ::testing::internal::CaptureStderr();
  bool ok = readSettingsFile(path.c_str());
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.ok, ok) << errors;
  if (*c.message) {
    EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
  }
  if (c.ok) {
    // A file that is accepted must also be silent, not just return true.
    EXPECT_EQ("", errors);
  }
  EXPECT_EQ(c.port, utilitySettings.port);
  EXPECT_EQ(c.irq, utilitySettings.irq);
  EXPECT_EQ(c.echo, utilitySettings.echo);
  EXPECT_EQ(c.delay1, utilitySettings.delay1);
  EXPECT_STREQ(c.interfaceName, utilitySettings.interfaceName);
  std::system(("rm -rf " + dir).c_str());
}

// The three spellings of the port are one number: 330h is 3*256 + 3*16 = 816. Port=Port=5 is split
// at the last equals sign, so its key is "Port=Port", which is unknown. Irq=16 fits its field and
// is stored before the range check refuses it, hence the expected 16; Irq=65538 does not fit and
// leaves 0, where wrapping would have given a valid-looking 2. "MPU " with its space is one
// character too long for an interface name. Delay1=-999 is refused as a format error although
// -32768 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLines,
    ::testing::Values(
        LineCase{"PortHexSuffix", "Interface=MPU\nIrq=2\nPort=330h\n", true, "", 816, 2, 0, 77, "MPU"},
        LineCase{"PortHexPrefix", "Interface=MPU\nIrq=2\nPort=0x330\n", true, "", 816, 2, 0, 77, "MPU"},
        LineCase{"PortDecimal", "Interface=MPU\nIrq=2\nPort=816\n", true, "", 816, 2, 0, 77, "MPU"},
        LineCase{"PortPrefixAlone", "Interface=MPU\nIrq=2\nPort=0x\n", true, "", 0, 2, 0, 77, "MPU"},
        LineCase{"NumberWithComment", "Interface=MPU\t; kind\nIrq=-1  ; polled\nPort=0x220 ; x\n", true, "", 0x220,
                 -1, 0, 77, "MPU"},
        LineCase{"KeysIgnoreCase", "interface=mpu\nIRQ=5\nport=0x300\n", true, "", 0x300, 5, 0, 77, "mpu"},
        LineCase{"EchoEmpty", "Interface=MPU\nIrq=2\nEcho=\n", true, "", 0, 2, 0, 77, "MPU"},
        LineCase{"EchoYes", "Interface=MPU\nIrq=2\nEcho=yes please\n", true, "", 0, 2, 1, 77, "MPU"},
        LineCase{"EchoSpaceFirst", "Interface=MPU\nIrq=2\nEcho= True\n", false, "invalid boolean:\nEcho= True\n\n", 0,
                 2, 0, 77, "MPU"},
        LineCase{"InterfaceTooLong", "Interface=MPU401\nIrq=2\n", false, "too long argument:\nInterface=MPU401\n\n", 0,
                 2, 0, 77, ""},
        LineCase{"InterfaceSpaceComment", "Interface=MPU ; the MPU\nIrq=2\n", false,
                 "too long argument:\nInterface=MPU \n\n", 0, 2, 0, 77, ""},
        LineCase{"BadNumberReadingGoesOn", "Interface=MPU\nDelay1=abc\nIrq=3\nEcho=maybe\n", false,
                 "invalid format:\nDelay1=abc\n\n", 0, 3, 0, 77, "MPU"},
        LineCase{"MinusNineNineNine", "Interface=MPU\nIrq=2\nDelay1=-999\n", false, "invalid format:\nDelay1=-999", 0,
                 2, 0, 77, "MPU"},
        LineCase{"MissingIrq", "Interface=MPU\nPort=0x330\n", true, "", 816, 0, 0, 77, "MPU"},
        LineCase{"NoEquals", "Interface=MPU\nIrq=2\nPort 330\n", false, "invalid line:\nPort 330\n\n", 0, 2, 0, 77,
                 "MPU"},
        LineCase{"SpaceInKey", "Interface=MPU\nIrq=2\nPort =330\n", false, "unknown line:\nPort =330\n\n", 0, 2, 0,
                 77, "MPU"},
        LineCase{"LastEqualsSplits", "Interface=MPU\nIrq=2\nPort=Port=5\n", false, "unknown line:\nPort=Port=5", 0, 2,
                 0, 77, "MPU"},
        LineCase{"UnknownInterface", "Interface=XYZ\nIrq=2\n", false, "Unknown interface 'XYZ'\n", 0, 2, 0, 77, "XYZ"},
        LineCase{"IrqOutOfRange", "Interface=MPU\nIrq=16\n", false, "Invalid irq in ", 0, 16, 0, 77, "MPU"},
        // A number its field cannot hold is refused, never wrapped.
        LineCase{"PortBeyond16Bits", "Interface=MPU\nIrq=2\nPort=0x10330\n", false,
                 "value out of range:\nPort=0x10330\n\n", 0, 2, 0, 77, "MPU"},
        LineCase{"PortTopAddress", "Interface=MPU\nIrq=2\nPort=0FFFFh\n", true, "", -1, 2, 0, 77, "MPU"},
        LineCase{"PortNegative", "Interface=MPU\nIrq=2\nPort=-1\n", false, "value out of range:\nPort=-1", 0, 2, 0,
                 77, "MPU"},
        LineCase{"IrqWrapsNoMore", "Interface=MPU\nIrq=65538\n", false, "value out of range:\nIrq=65538", 0, 0, 0,
                 77, "MPU"},
        LineCase{"NumberAboveSigned16Bits", "Interface=MPU\nIrq=2\nDelay1=32768\n", false,
                 "value out of range:\nDelay1=32768", 0, 2, 0, 77, "MPU"},
        LineCase{"NumberBeyondAnyInteger", "Interface=MPU\nIrq=2\nDelay1=99999999999999999999999\n", false,
                 "value out of range:\nDelay1=99999999999999999999999", 0, 2, 0, 77, "MPU"},
        LineCase{"LowestSigned16Bits", "Interface=MPU\nIrq=2\nDelay1=-32768\n", true, "", 0, 2, 0, -32768, "MPU"},
        LineCase{"CrLfAndBlankLines", "Interface=MPU\r\n\r\n; only a comment\r\nIrq=7\r\n", true, "", 0, 7, 0, 77,
                 "MPU"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(SettingsFile, MissingFileIsAnErrorWithoutAMessageOfItsOwn) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(readSettingsFile("/tmp/no-such-dir-syxdump/syxdump.ini"));
  std::string errors = ::testing::internal::GetCapturedStderr();
  // Only the path is looked for, so other messages about the settings remain allowed.
  EXPECT_EQ(std::string::npos, errors.find("/tmp/no-such-dir-syxdump")) << errors;
}

TEST(SettingsFile, ReadingEmptiesTheInputRing) {
  std::string dir = tempDir(), path = dir + "/s.ini";
  std::ofstream(path) << "Interface=MPU\n";
  // A byte left from before the read. The -1 below means that the ring is empty.
  inputRingPut(0x41);
  readSettingsFile(path.c_str());
  EXPECT_EQ(-1, inputRingTake());
  std::system(("rm -rf " + dir).c_str());
}

// Compared byte for byte, tabs included. With tab stops of 8, each comment starts in column 24:
// "Irq=2" is 5 characters and needs three tabs, "Interface=MPU" is 13 and needs two,
// "RealtimeData=False" is 18 and needs one.
const char* const firstRunFile =
    "Interface=MPU\t\t; Supported types are: MPU, SB or GUS\n"
    "Port=0x330\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220\n"
    "Irq=2\t\t\t; Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15\n"
    "Delay1=10\t\t; Increase this to get slower overall sending\n"
    "Delay2=50\t\t; Delay in milliseconds between sysex blocks\n"
    "Timeout=1000\t\t; Receive timeout in milliseconds\n"
    "Extension=SYX\t\t; Default extension for sysex files\n"
    "SysexOnly=True\t\t; Set to False to receive other data than sysex\n"
    "RealtimeData=False\t; Set to True to receive Midi Realtime Data\n"
    "Echo=False\t\t; Set to True to echo incoming data while sending\n";

TEST(SettingsFile, FirstRunOnTheDefaultMachineWritesTheDetectedMpu) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, 2);
  std::string dir = tempDir(), path = dir + "/syxdump.ini";
  ASSERT_TRUE(writeSettingsFile(path.c_str()));
  EXPECT_EQ(firstRunFile, readText(path));
  std::system(("rm -rf " + dir).c_str());
}

TEST(SettingsFile, WithoutAnyInterfaceEveryRowHasItsDefault) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, 2);
  // Takes the rig's card out of the machine again. The interrupt controllers go back in on the
  // next line, so a machine without an interface card is left.
  portReleaseAll();
  interruptControllersAttach();
  std::string dir = tempDir(), path = dir + "/syxdump.ini";
  ASSERT_TRUE(writeSettingsFile(path.c_str()));
  std::string text = readText(path);
  // The rows that depend on detection are compared first, so a difference there shows up apart
  // from one in the fixed rows checked below.
  EXPECT_EQ("Interface=MPU\t\t; Supported types are: MPU, SB or GUS\n"
            "Port=0x330\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220\n"
            "Irq=2\t\t\t; Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15\n",
            text.substr(0, text.find("Delay1")));
  EXPECT_EQ(firstRunFile, text) << "the default rows match what an MPU at 330h gives";
  std::system(("rm -rf " + dir).c_str());
}

TEST(SettingsFile, DetectedSoundBlasterRowsAreWrittenWithItsValues) {
  DumpRig rig;
  rig.build(CardKind::sb, 5, 5);
  setenv("BLASTER", "A220 I5 D1", 1);
  std::string dir = tempDir(), path = dir + "/syxdump.ini";
  ASSERT_TRUE(writeSettingsFile(path.c_str()));
  unsetenv("BLASTER");
  std::string text = readText(path);
  // Only the values follow the card; the suggestions behind them are fixed text, so Irq=5 stands
  // beside "SB 7".
  EXPECT_EQ(0u, text.find("Interface=SB\t\t; Supported types are: MPU, SB or GUS\n"
                          "Port=0x220\t\t; Suggestions: MPU 0x330, SB 0x220, GUS 0x220\n"
                          "Irq=5\t\t\t; Use -1 for polling. Suggestions: MPU 2, SB 7, GUS 15\n"
                          "Delay1=10\t\t;"));
  std::system(("rm -rf " + dir).c_str());
}

TEST(SettingsFile, AFailedWriteIsReported) {
  DumpRig rig;
  rig.build(CardKind::mpu, 2, 2);
  ::testing::internal::CaptureStderr();
  // The folder is missing, and writing the file does not make it. The message carries the system's
  // reason.
  EXPECT_FALSE(writeSettingsFile("/tmp/no-such-dir-syxdump/syxdump.ini"));
  EXPECT_EQ("Error writing file /tmp/no-such-dir-syxdump/syxdump.ini: No such file or directory\n",
            ::testing::internal::GetCapturedStderr());
}

// Settings handed over by the program that started the utility.
class HandedOverSettings : public ::testing::Test {
 protected:
  void SetUp() override { dir = tempDir(); }
  // The variable would otherwise reach later tests in this process, whose reads would then take
  // its values. This runs even when an ASSERT ends a test early.
  void TearDown() override {
    unsetenv(settingsHandOverVariable);
    std::system(("rm -rf " + dir).c_str());
  }
  std::string dir;
};

TEST_F(HandedOverSettings, CountOverTheFilesOwnAndLeaveTheRest) {
  std::string path = dir + "/syxdump.ini";
  std::ofstream(path) << "Interface=SB\nPort=0x220\nIrq=5\nTimeout=300\n";
  // Spaces and tabs both separate the entries, and runs of them, or some at either end, add no
  // entry of their own.
  setenv(settingsHandOverVariable, " Interface=MPU\tPort=0x300  Irq=-1 ", 1);
  clearUtilitySettings();
  ASSERT_TRUE(readSettingsFile(path.c_str()));
  EXPECT_STREQ("MPU", utilitySettings.interfaceName);
  EXPECT_EQ(0x300, utilitySettings.port);
  EXPECT_EQ(-1, utilitySettings.irq);
  // Not named in the variable, so the file's value stands.
  EXPECT_EQ(300, utilitySettings.timeout);
}

TEST_F(HandedOverSettings, WithoutAFileTheyCountOverTheValuesAsTheyAre) {
  DumpRig rig;
  rig.build(CardKind::sb, 5, 5);
  setenv(settingsHandOverVariable, "Interface=MPU Port=0x330 Irq=-1", 1);
  // No file is read here, and that alone is not an error, in contrast to a named file that is
  // missing. The entries go on top of what utilitySettings already holds, so Timeout stays at
  // 1000.
  ASSERT_TRUE(readSettingsFile(""));
  EXPECT_STREQ("MPU", utilitySettings.interfaceName);
  EXPECT_EQ(-1, utilitySettings.irq);
  EXPECT_EQ(1000, utilitySettings.timeout);
}

TEST_F(HandedOverSettings, ErrorsNameTheVariable) {
  std::string path = dir + "/syxdump.ini";
  std::ofstream(path) << "Interface=MPU\nIrq=2\n";
  // Two kinds of error, with a file that is valid in itself: zz is no number, while 16 is read as
  // a number and refused by the check of the finished settings. Both must be reported, so the
  // first does not stop the reading.
  setenv(settingsHandOverVariable, "Port=zz Irq=16", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(readSettingsFile(path.c_str()));
  std::string errors = ::testing::internal::GetCapturedStderr();
  // The variable's name is spelled out here, so changing the constant alone makes this test fail.
  EXPECT_NE(std::string::npos, errors.find("Error in JXP_SYXDUMP_SETTINGS, invalid format:\nPort=zz\n")) << errors;
  EXPECT_NE(std::string::npos, errors.find("Invalid irq in ")) << errors;
}

TEST_F(HandedOverSettings, AFirstRunWritesThemInPlaceOfTheDetectedCard) {
  DumpRig rig;
  // Card and BLASTER agree on an SB at 220h with interrupt 5, so any of these in the written file
  // would show that detection had won.
  rig.build(CardKind::sb, 5, 5);
  setenv("BLASTER", "A220 I5 D1", 1);
  setenv(settingsHandOverVariable, "Interface=MPU Port=0x330 Irq=-1", 1);
  std::string path = dir + "/syxdump.ini";
  ASSERT_TRUE(writeSettingsFile(path.c_str()));
  unsetenv("BLASTER");
  std::string expected = firstRunFile;
  // Interface and Port handed over equal the default rows, so only the Irq row differs. "Irq=-1"
  // is 6 characters and still ends before the first tab stop, so its three tabs stay.
  expected.replace(expected.find("Irq=2"), 5, "Irq=-1");
  EXPECT_EQ(expected, readText(path));
}

TEST(SettingsPath, IsTheExecutableWithIniForItsExtension) {
  std::string path = ownSettingsPlaces().besideProgram;
  // This holds because the test program has no extension of its own to replace. The second check
  // rules out a path where the program's name was lost and only the extension is left.
  EXPECT_EQ(programPath() + ".ini", path);
  EXPECT_EQ(std::string::npos, path.find("/.ini"));
}

}  // namespace
