// Child programs: lookup of the program, the command tail, and a real run under a
// pseudo-terminal with its output on the text console and keys going to it.
#include "platform/runtime/child_program.h"
#include "platform/machine/clock.h"
#include "platform/video/graphics.h"
#include "platform/input/keyboard.h"
#include "platform/host/machine_start.h"
#include "platform/video/text_console.h"
#include "platform/presentation/graphics_mode.h"
#include "platform/input/script_player.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class ProgramLookupTest : public ::testing::Test {
 protected:
  std::string root, previousDir;

  void SetUp() override {
    char templ[] = "/tmp/timbrix-child-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root = templ;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previousDir = cwd;
    for (const char* dir : {"work", "work/sub", "work/prog", "own"}) ::mkdir((root + "/" + dir).c_str(), 0755);
    for (const char* file : {"work/syxdump", "work/both.exe", "work/both", "work/sub/TOOL", "own/onlyhere",
                             "own/prog", "own/syxdump"})
      make(file, 0755);
    make("work/NOTEXEC.EXE", 0644);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previousDir.c_str()), 0);
    std::system(("rm -rf '" + root + "'").c_str());
  }
  void make(const std::string& rel, mode_t mode) {
    std::ofstream(root + "/" + rel) << "#!/bin/true\n";
    chmod((root + "/" + rel).c_str(), mode);
  }
};

TEST_F(ProgramLookupTest, FindsNamesAsADosUserExpects) {
  struct Case {
    std::string name, expected;   // expected relative to root, "" for not found
  } cases[] = {
      {"SYXDUMP.EXE", "work/syxdump"},     // the default name finds the Linux program
      {"syxdump", "work/syxdump"},
      {"SyxDump.com", "work/syxdump"},
      {"both.exe", "work/both.exe"},       // a file with the ending itself comes first
      {"SUB\\tool.exe", "work/sub/TOOL"},  // DOS separators, case-insensitive components
      {"ONLYHERE.EXE", "own/onlyhere"},    // not in the current directory: beside us
      {"prog", "own/prog"},                // a directory of that name does not count
      {"notexec.exe", ""},                 // neither a program nor one beside us
      {"missing.exe", ""},
      {".exe", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string found = findProgramIn(c.name.c_str(), root + "/own/");
    if (c.expected.empty()) {
      EXPECT_EQ(found, "") << c.name;
    } else {
      // A relative name resolves relative to the current directory (root/work).
      std::string full = found[0] == '/' ? found : root + "/work/" + found;
      EXPECT_EQ(full, root + "/" + c.expected) << c.name;
    }
  }
}

TEST_F(ProgramLookupTest, AbsoluteNamesAreNotLookedUpBesideUs) {
  EXPECT_EQ(findProgramIn((root + "/WORK/SYXDUMP.EXE").c_str(), root + "/own/"), root + "/work/syxdump");
  EXPECT_EQ(findProgramIn("/nonexistent/onlyhere", root + "/own/"), "");
}

TEST(CommandTail, SplitsAtBlanksLikeADosCommandTail) {
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
  } cases[] = {
      {" SYX\\getsysex.syx", {"SYX\\getsysex.syx"}},
      {"  a   b\tc  ", {"a", "b", "c"}},
      {"\"x y\"", {"\"x", "y\""}},   // no quoting
      {"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandTail(c.text), c.arguments) << (c.text ? c.text : "null");
}

// Real children, with the console showing in a headless presenter.
class ChildRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("JXP_VIDEO", "headless", 1);
    setenv("JXP_SCRIPT_IDLE_EXIT", "100000000", 1);
    std::string error;
    setenv("JXP_MACHINE", "mpu401 midi=none", 1);
    ASSERT_TRUE(machineStart("TEST", error)) << error;
    ASSERT_TRUE(enterGraphics()) << graphicsErrorText();
    suspendGraphics();
  }
  static void TearDownTestSuite() {
    closeGraphics();
    machineStop();
  }
  void SetUp() override {
    useRealClock();
    scriptStop();   // no script of the environment or of an earlier test
    keyboardClear();
    textConsoleClear();
  }
  static std::string row(int r) {
    std::string text = textConsoleRow(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(ChildRunTest, ArgumentsAndOutputReachTheConsole) {
  ASSERT_TRUE(runChildProgram("/usr/bin/printf", "  %s|  a   b"));
  EXPECT_EQ(row(0), "a|b|");
  textConsoleClear();
  // The terminal's own line handling: "\n" arrives as CR LF.
  ASSERT_TRUE(runChildProgram("/usr/bin/printf", " abc\\rX\\n\\tY\\033[2Jz"));
  EXPECT_EQ(row(0), "Xbc");
  EXPECT_EQ(row(1), "        Yz");
}

TEST_F(ChildRunTest, ChildGetsTheResolvedMachineAndNotOurScriptOrClock) {
  char scriptFile[] = "/tmp/timbrix-child-script-XXXXXX";
  int fd = mkstemp(scriptFile);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("JXP_SCRIPT", scriptFile, 1);
  setenv("JXP_CLOCK", "virtual", 1);
  setenv("JXP_CHILD_TEST", "kept", 1);
  bool ran = runChildProgram("/usr/bin/printenv", " JXP_MACHINE JXP_SCRIPT JXP_CLOCK JXP_SCRIPT_IDLE_EXIT JXP_CHILD_TEST");
  unsetenv("JXP_SCRIPT");
  unsetenv("JXP_CLOCK");
  unsetenv("JXP_CHILD_TEST");
  ASSERT_TRUE(ran);
  unlink(scriptFile);
  EXPECT_EQ(row(0), machineResolvedDescription());
  EXPECT_EQ(row(1), "kept");
  EXPECT_EQ(row(2), "");
}

TEST_F(ChildRunTest, ExtraVariablesReachTheChildOnlyInPlaceOfOurs) {
  setenv("JXP_CHILD_TEST", "ours", 1);
  setenv("JXP_CHILD_TEST_TOO", "kept", 1);
  bool ran = runChildProgram("/usr/bin/printenv", " JXP_CHILD_TEST JXP_CHILD_TEST_TOO JXP_CHILD_EXTRA",
                             {"JXP_CHILD_TEST=for the child", "JXP_CHILD_EXTRA=a=b c"});
  EXPECT_STREQ("ours", getenv("JXP_CHILD_TEST"));
  EXPECT_EQ(nullptr, getenv("JXP_CHILD_EXTRA"));
  unsetenv("JXP_CHILD_TEST");
  unsetenv("JXP_CHILD_TEST_TOO");
  ASSERT_TRUE(ran);
  EXPECT_EQ(row(0), "for the child");
  EXPECT_EQ(row(1), "kept");
  EXPECT_EQ(row(2), "a=b c");
}

TEST_F(ChildRunTest, StartFailuresAreReported) {
  EXPECT_FALSE(runChildProgram("no-such-program.exe", " x"));
  // Executable bit but no program inside: the exec itself fails (no shell fallback).
  char path[] = "/tmp/timbrix-child-bad-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "not a program\n", 14), 14);
  close(fd);
  chmod(path, 0755);
  EXPECT_FALSE(runChildProgram(path, ""));
  unlink(path);
  EXPECT_EQ(row(0), "");
}

TEST_F(ChildRunTest, KeysInTheBufferGoToTheChild) {
  keyboardPush('x');
  keyboardPush(13);   // Enter, which the terminal turns into a line end
  ASSERT_TRUE(runChildProgram("/usr/bin/head", " -c 2"));
  EXPECT_EQ(keysBuffered(), 0);
  EXPECT_EQ(row(0), "x");   // the terminal's echo; head's copy follows on the next line
  EXPECT_EQ(row(1), "x");
}

TEST_F(ChildRunTest, AChildKilledByASignalCountsAsEnded) {
  ASSERT_TRUE(runChildProgram("/bin/sh", " -c kill${IFS}-KILL${IFS}$$"));
}

TEST_F(ChildRunTest, WaitingSleepsAndMovesTheVirtualClockWithRealTime) {
  useVirtualClock(12, 0, 0, 0);
  uint64_t virtualBefore = monotonicMillis();
  rusage before, after;
  getrusage(RUSAGE_SELF, &before);
  ASSERT_TRUE(runChildProgram("/bin/sleep", " 0.5"));
  getrusage(RUSAGE_SELF, &after);
  double cpu = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) + (after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
               ((after.ru_utime.tv_usec - before.ru_utime.tv_usec) + (after.ru_stime.tv_usec - before.ru_stime.tv_usec)) / 1e6;
  EXPECT_LT(cpu, 0.1);
  EXPECT_GE(monotonicMillis() - virtualBefore, 450u);
}

}  // namespace
