// TIMBRIX.INI and the command line: values, echo lines, usage text, write-back.
#include "editor/tone/editor_settings.h"
#include "editor/frame/settings.h"
#include "editor/midi/mpu_port.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives each test a scratch folder as its current directory and known settings. The argument
// strings and the pointers to them are members because programArgs still points at them after
// parse() has returned.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/timbrix-settings-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
    // The settings code is given no path for TIMBRIX.INI, so the current directory decides which
    // file it reads and writes.
    ASSERT_EQ(0, chdir(dir.c_str()));
    // A death test's child (the program run again for that test) ends by exit,
    // without TearDown: its folder goes then.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
      // The exit handler is a lambda without captures and can reach only static storage, hence
      // this copy of the folder's name.
      static std::string childDir;
      childDir = dir;
      std::atexit([] { std::system(("rm -rf " + childDir).c_str()); });
    }
    // In order: port base, MIDI channel, sysex directory, utility path and bank pause. The tables
    // below count on these defaults for whatever a case does not set.
    editorSettings = {0x330, 1, "SYX\\", "SYXDUMP.EXE", 50};
    // The flag is global, and a test that passes -N would otherwise leave it set for the next one.
    mpu.noMidi = 0;
  }
  void TearDown() override {
    // Steps out of the folder before it is deleted, so that the process is not left in a directory
    // that is gone.
    ASSERT_EQ(0, chdir("/"));
    std::system(("rm -rf " + dir).c_str());
  }
  void writeIni(const std::string& text) { std::ofstream(dir + "/TIMBRIX.INI", std::ios::binary) << text; }
  std::string readIni() {
    std::stringstream s;
    s << std::ifstream(dir + "/TIMBRIX.INI", std::ios::binary).rdbuf();
    return s.str();
  }
  // Runs parseCommandLine with the given switches and returns what it wrote.
  std::string parse(std::vector<std::string> switches) {
    args = {"timbrix"};
    for (auto& s : switches) args.push_back(s);
    pointers.clear();
    // Pointers are taken only once args is complete: a later push_back could move the strings and
    // leave them dangling.
    for (auto& a : args) pointers.push_back(&a[0]);
    programArgCount = static_cast<int>(pointers.size());
    programArgs = pointers.data();
    testing::internal::CaptureStdout();
    parseCommandLine();
    return testing::internal::GetCapturedStdout();
  }
  std::string dir;
  std::vector<std::string> args;
  std::vector<char*> pointers;
};

struct SettingsCase {
  const char* ini;                  // nullptr: no file
  std::vector<std::string> switches;
  int mpuBase;
  int channel;
  const char* sysexDir;
  const char* utilityPath;
  // Looked for anywhere in the output, so an empty string checks nothing.
  const char* echo;                 // expected to appear in the output
};

// Echo lines show the value as read, the fields what is left after checking: channel 17 is echoed
// as 17 but ends as 1, and base FFFF is echoed as -1 but ends as 330. A blank after 330 counts as
// a digit of -1: 0x330 * 16 - 1 = 0x32FF. A line after U:, even an empty one, puts the utility
// path back to its default. The long path is cut to 38 characters, which with the closing
// backslash makes 39.
const SettingsCase settingsCases[] = {
    {"[TIMBRIX]\r\nA:330\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "MPU Base Adress     : 330\n"},
    {"[TIMBRIX]\r\nA:3F0\r\n", {}, 0x3F0, 1, "SYX\\", "SYXDUMP.EXE", "MPU Base Adress     : 3F0\n"},
    {"[TIMBRIX]\r\nA:330 \r\n", {}, 0x32FF, 1, "SYX\\", "SYXDUMP.EXE", "MPU Base Adress     : 32FF\n"},
    {"[TIMBRIX]\r\nA:FFFF\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "MPU Base Adress     : -1\n"},
    {"[TIMBRIX]\r\nA:\r\n", {}, 0, 1, "SYX\\", "SYXDUMP.EXE", "MPU Base Adress     : 0\n"},
    {"[TIMBRIX]\r\nC:0\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "JX-8P MIDI Channel  : 0\n"},
    {"[TIMBRIX]\r\nC:17\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "JX-8P MIDI Channel  : 17\n"},
    {"[TIMBRIX]\r\nc: 12\r\n", {}, 0x330, 12, "SYX\\", "SYXDUMP.EXE", "JX-8P MIDI Channel  : 12\n"},
    {"[TIMBRIX]\r\nP:C:\\SYX\r\n", {}, 0x330, 1, "C:\\SYX\\", "SYXDUMP.EXE", "JX-8P SysEx files in: C:\\SYX\\\n"},
    {"[TIMBRIX]\r\nP:\r\n", {}, 0x330, 1, "\\", "SYXDUMP.EXE", "JX-8P SysEx files in: \\\n"},
    {"[TIMBRIX]\r\nU:D:\\X.EXE\r\n", {}, 0x330, 1, "SYX\\", "D:\\X.EXE", "SysEx Utility file  : D:\\X.EXE\n"},
    {"[TIMBRIX]\r\nU:D:\\X.EXE\r\n\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "SysEx Utility file  : D:\\X.EXE\n"},
    {"[TIMBRIX]\nA:300\nC:3\n", {}, 0x300, 3, "SYX\\", "SYXDUMP.EXE", "JX-8P MIDI Channel  : 3\n"},
    {"[timbrix]\r\nA:300\r\n", {}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "TIMBRIX.INI found. Reading data...\n\n\n"},
    {nullptr, {"-C5"}, 0x330, 5, "SYX\\", "SYXDUMP.EXE", "New MIDI Channel   : 5\n"},
    {nullptr, {"-C"}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", ""},
    {nullptr, {"-c20"}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "New MIDI Channel   : 20\n"},
    {nullptr, {"-a2A0"}, 0x2A0, 1, "SYX\\", "SYXDUMP.EXE", "New MPU Base Adress  : 2A0\n"},
    {nullptr, {"-A"}, 0, 1, "SYX\\", "SYXDUMP.EXE", "New MPU Base Adress  : 0\n"},
    {nullptr, {"-AFFFF"}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "New MPU Base Adress  : -1\n"},
    {nullptr, {"-P"}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "New Path for SysEx files: SYX\\\n"},
    {nullptr, {"-PD:\\TONES"}, 0x330, 1, "D:\\TONES\\", "SYXDUMP.EXE", "New Path for SysEx files: D:\\TONES\\\n"},
    {nullptr, {"-PD:\\1234567890123456789012345678901234567890"}, 0x330, 1,
     "D:\\12345678901234567890123456789012345\\", "SYXDUMP.EXE", ""},
    {nullptr, {"-U"}, 0x330, 1, "SYX\\", "SYXDUMP.EXE", "New Path for SysEx Utility file: SYXDUMP.EXE\n"},
    {nullptr, {"-uC:\\BIN\\SD.EXE"}, 0x330, 1, "SYX\\", "C:\\BIN\\SD.EXE", "New Path for SysEx Utility file: C:\\BIN\\SD.EXE\n"},
    // Switches override the file, value by value, left to right.
    {"[TIMBRIX]\r\nA:300\r\nC:4\r\n", {"-C9", "-C10"}, 0x300, 10, "SYX\\", "SYXDUMP.EXE", "New MIDI Channel   : 10\n"},
};

TEST_F(SettingsTest, FileLinesAndSwitchesGiveFieldsAndEchoLines) {
  for (const SettingsCase& c : settingsCases) {
    SCOPED_TRACE(std::string(c.ini ? c.ini : "") + (c.switches.empty() ? "" : c.switches[0]));
    // Settings and file are both cleared for each row, or values from the row before would pass
    // for defaults.
    editorSettings = {0x330, 1, "SYX\\", "SYXDUMP.EXE", 50};
    std::remove("TIMBRIX.INI");
    if (c.ini) writeIni(c.ini);
    std::string out = parse(c.switches);
    EXPECT_EQ(c.mpuBase, static_cast<uint16_t>(editorSettings.mpuBase));
    EXPECT_EQ(c.channel, editorSettings.midiChannel);
    EXPECT_STREQ(c.sysexDir, editorSettings.sysexDir);
    EXPECT_STREQ(c.utilityPath, editorSettings.utilityPath);
    EXPECT_NE(std::string::npos, out.find(c.echo)) << out;
    // The line must open the output when there is a file and must not do so when there is none.
    EXPECT_EQ(c.ini != nullptr, out.find("TIMBRIX.INI found. Reading data...\n\n") == 0) << out;
    // The row for a bare -C has an empty echo, which find() meets in any output, so its silence is
    // checked here.
    if (c.switches == std::vector<std::string>{"-C"}) { EXPECT_EQ("", out); }
  }
}

TEST_F(SettingsTest, FileNameIsFoundWithoutRegardToCase) {
  std::ofstream(dir + "/timbrix.ini", std::ios::binary) << "[TIMBRIX]\r\nC:7\r\n";
  parse({});
  EXPECT_EQ(7, editorSettings.midiChannel);
}

TEST_F(SettingsTest, NoMidiSwitchIsSilent) {
  // The other accepted switches echo their new value, but this one must write nothing, so the flag
  // is the only sign that it was taken.
  EXPECT_EQ("", parse({"-n"}));
  EXPECT_TRUE(mpu.noMidi);
}

TEST(HexText, ConversionsWrapAndMapBadCharacters) {
  EXPECT_EQ(0x330, hexToNumber("330"));
  EXPECT_EQ(0x3F0, hexToNumber("3f0"));
  EXPECT_EQ(0, hexToNumber(""));
  // A character that is no hex digit adds -1 after the shift: 0x3300 - 1 = 0x32FF, for a blank and
  // an h alike.
  EXPECT_EQ(0x32FF, hexToNumber("330 "));
  EXPECT_EQ(0x32FF, hexToNumber("330h"));
  EXPECT_EQ(-1, hexToNumber("FFFF"));
  // Only 16 bits are kept, so the leading 1 is shifted out. For the same reason FFFF above comes
  // out as -1.
  EXPECT_EQ(0x2345, hexToNumber("12345"));
  char text[8];
  numberToHex(0, text);
  EXPECT_STREQ("0", text);
  numberToHex(0x32FF, text);
  EXPECT_STREQ("32FF", text);
  // A negative number is not written as its bit pattern: -5 gives -1, not FFFB.
  numberToHex(-5, text);
  EXPECT_STREQ("-1", text);
}

// A device on the MPU-401's ports that ends the process when it is touched.
struct TripWire : PortDevice {
  // Code 3 marks a touched port, apart from 0 for the usage text and 4 for start-up running on.
  // _Exit ends the process on the spot, without exit handlers.
  uint8_t portRead(uint16_t) override { std::_Exit(3); }
  void portWrite(uint16_t, uint8_t) override { std::_Exit(3); }
};

// This is a regular expression, so brackets, question marks and backslashes of the text are
// escaped. The closing $ allows no output after the usage text.
const char* const expectedUsage =
    "\n"
    "TIMBRIX Programmer for Roland JX-8P Synthesizer\n"
    "\n"
    "Usage: TIMBRIX \\[-Axxx\\] \\[-Cy\\] \\[-D\\] \\[-Ppath\\] \\[-Upath\\] \\[-\\?\\]\n"
    "                -Axxx  : MPU Port Address hxxx\n"
    "                -Cy    : MIDI Channel y \\(1-16\\)\n"
    "                -N     : NO MIDI - all MIDI functions disabled.\n"
    "                -Ppath : Path for JX-8P SysEx files.\n"
    "                -Upath : Path for SysEx Utility file.\n"
    "                \\(default settings: -A330 -C1 -PSYX\\\\ -USYXDUMP.EXE\\)\n"
    "\n$";

// Runs the start-up settings with a bad switch between two good ones, the usage
// text on stderr so that a death test sees it.
void startWithBadSwitch(const char* bad, PortDevice* wire) {
  // EXPECT_EXIT matches only what the child writes to stderr, so stdout is sent there too.
  dup2(2, 1);
  // These are the ports at the default base of 0x330. They must be claimed before initSettings()
  // runs, or a touch would go unnoticed.
  portClaim(0x330, 0x331, wire);
  // -C3 must be echoed and -C4 must not: the expected text has the usage directly after channel 3,
  // which shows that parsing stops at the bad switch.
  std::string arg0 = "timbrix", arg1 = "-C3", arg2 = bad, arg3 = "-C4";
  char* argv[] = {&arg0[0], &arg1[0], &arg2[0], &arg3[0]};
  programArgCount = 4;
  programArgs = argv;
  initSettings();
  // Reached only if initSettings() returns, and then code 4 fails the test, which wants 0.
  std::_Exit(4);
}

TEST_F(SettingsTest, BadSwitchPrintsUsageAndEndsBeforeAnyPortIsTouched) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TripWire wire;
  // -D stands in the usage line and yet is refused like an unknown switch. C5 lacks its dash.
  for (const char* bad : {"-x", "-D", "-?", "C5"}) {
    SCOPED_TRACE(bad);
    EXPECT_EXIT(startWithBadSwitch(bad, &wire), ::testing::ExitedWithCode(0),
                std::string("New MIDI Channel   : 3\n") + expectedUsage);
  }
}

TEST_F(SettingsTest, SwitchesGivenOnceAreWrittenBack) {
  // The file's values all differ from the switches, so any that survived would show in the text
  // written back.
  writeIni("[TIMBRIX]\r\nA:300\r\nC:2\r\nP:OLD\\\r\n");
  parse({"-A340", "-C12", "-PTONES", "-UTOOLS\\SD.EXE", "-N"});
  ASSERT_TRUE(writeSettingsFile());
  // -N leaves no line in the file, and the path is stored with its closing backslash.
  EXPECT_EQ("[TIMBRIX]\r\nA:340\r\nC:12\r\nP:TONES\\\r\nU:TOOLS\\SD.EXE\r\n", readIni());
  // A later run without switches gets the same values back.
  editorSettings = {0x330, 1, "SYX\\", "SYXDUMP.EXE", 50};
  // The fields were set to defaults just before, so the values checked below can come only from
  // the file.
  parse({});
  EXPECT_EQ(0x340, editorSettings.mpuBase);
  EXPECT_EQ(12, editorSettings.midiChannel);
  EXPECT_STREQ("TONES\\", editorSettings.sysexDir);
  EXPECT_STREQ("TOOLS\\SD.EXE", editorSettings.utilityPath);
}

TEST_F(SettingsTest, EmptyFieldsAreWrittenAsTheFileFormatSays) {
  editorSettings = {-1, 16, "", "", 50};
  ASSERT_TRUE(writeSettingsFile());
  // An empty sysex directory gets no P: line at all, while an empty utility path is written as
  // syxdump.exe. The base of -1 goes out as -1.
  EXPECT_EQ("[TIMBRIX]\r\nA:-1\r\nC:16\r\nU:syxdump.exe\r\n", readIni());
}

TEST_F(SettingsTest, FailedWriteIsReportedAndLeavesTheOldFile) {
  writeIni("[TIMBRIX]\r\nC:2\r\n");
  // Takes write permission from the folder, not from the file, so the failure expected here
  // depends on the new text needing a new entry in the folder.
  ASSERT_EQ(0, chmod(dir.c_str(), 0500));
  bool canStillWrite = access(dir.c_str(), W_OK) == 0;   // root
  testing::internal::CaptureStdout();
  // Root is not held back by the permission bits, so the write is then not even tried and the
  // checks below are skipped.
  bool written = canStillWrite || writeSettingsFile();
  std::string out = testing::internal::GetCapturedStdout();
  // Permission comes back before the checks, since the steps after them and TearDown have to
  // delete in this folder.
  chmod(dir.c_str(), 0700);
  if (!canStillWrite) {
    EXPECT_FALSE(written);
    EXPECT_NE(std::string::npos, out.find("TIMBRIX.INI could not be written")) << out;
    EXPECT_EQ("[TIMBRIX]\r\nC:2\r\n", readIni());
  }
  // A directory in the file's place cannot be replaced, not even by root.
  std::remove((dir + "/TIMBRIX.INI").c_str());
  ASSERT_EQ(0, mkdir((dir + "/TIMBRIX.INI").c_str(), 0700));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(writeSettingsFile());
  out = testing::internal::GetCapturedStdout();
  // The second line is the system's own text for the error, so the cause must still be known when
  // the message is printed.
  EXPECT_EQ("TIMBRIX.INI could not be written - settings not saved!\nIs a directory\n", out);
}

}  // namespace

namespace {

// The bank restore pause: read from B:, at least 50 ms, written back (before U:,
// which a later line would undo) only when it is not the default.
TEST_F(SettingsTest, BankRestorePauseIsReadAndWrittenOnlyWhenChosen) {
  // Too small, not a number and too large all end at 50: 99999 is not cut down to some upper
  // limit.
  struct {
    const char* line;
    int pause;
  } cases[] = {{"B:120", 120}, {"B:10", 50}, {"B:junk", 50}, {"B:99999", 50}};
  for (const auto& c : cases) {
    writeIni(std::string("[TIMBRIX]\r\n") + c.line + "\r\nU:SD.EXE\r\n");
    // Without this the 120 of the first case could linger and be taken for the result of the next.
    editorSettings.bankPaceMillis = 50;
    parse({});
    EXPECT_EQ(c.pause, editorSettings.bankPaceMillis) << c.line;
  }
  editorSettings = {0x330, 1, "SYX\\", "SD.EXE", 120};
  ASSERT_TRUE(writeSettingsFile());
  EXPECT_EQ("[TIMBRIX]\r\nA:330\r\nC:1\r\nP:SYX\\\r\nB:120\r\nU:SD.EXE\r\n", readIni());
  // Pause and utility path both differ from the file's, so the checks below show that each was
  // read and that the B: line did not disturb U:.
  editorSettings = {0x330, 1, "SYX\\", "XX.EXE", 50};
  parse({});
  EXPECT_EQ(120, editorSettings.bankPaceMillis);
  EXPECT_STREQ("SD.EXE", editorSettings.utilityPath);
}

}  // namespace
