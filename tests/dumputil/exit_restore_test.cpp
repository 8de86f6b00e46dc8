// The interrupt hook is undone at every exit of the utility: a normal end, a failed
// start, SIGTERM. Each run is the utility's main flow in a child process; a hook
// registered before it reports the controller mask and the vector as they are when
// the process ends.
#include "dumputil/settings_place.h"
#include "dumputil/utility_main.h"
#include "dumputil/utility_settings.h"
#include "platform/machine/cpu.h"
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The utility keeps its settings file beside the program. Before the tests start,
// the program runs again as a copy of itself in a folder of its own, so the file
// the tests write there stays out of the build tree; the folder goes when the
// copy has ended.
const bool runsFromOwnFolder = [] {
  if (std::getenv("EXIT_RESTORE_TEST_COPY")) return true;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/syxdump-exit-program-XXXXXX";
  if (!mkdtemp(&folder[0])) return false;
  std::string copy = folder + "/exit_restore_test";
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(cmdline, arg, '\0');) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  int status = 1;
  if (std::filesystem::copy_file("/proc/self/exe", copy) && chmod(copy.c_str(), 0700) == 0) {
    setenv("EXIT_RESTORE_TEST_COPY", "1", 1);
    pid_t child = fork();
    if (child == 0) {
      execv(copy.c_str(), argv.data());
      _exit(127);
    }
    if (child < 0 || waitpid(child, &status, 0) != child) status = 1;
  }
  std::filesystem::remove_all(folder);
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}();

int reportFd = -1;

void reportAtExit() {
  char line[64];
  int n = snprintf(line, sizeof line, "A1=%02X vector72=%s\n", portIn(0xA1), getInterruptVector(0x72) ? "set" : "none");
  ssize_t w = write(reportFd, line, size_t(n));
  (void)w;
}

struct ChildRun {
  int status;
  std::string report, out;
};

class ExitRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/syxdump-exit-XXXXXX";
    dir = mkdtemp(pattern);
    ini = ownSettingsPlaces().besideProgram;
    std::ofstream(ini) << "Interface=MPU\nPort=0x330\nIrq=10\nDelay2=1\nTimeout=1000\nExtension=SYX\nSysexOnly=1\n";
    in = dir + "/in.bin";
    std::ofstream(in).close();
    tone = dir + "/TONE.SYX";
    std::ofstream(tone, std::ios::binary) << std::string("\xF0\x41\x35\xF7", 4);
  }
  void TearDown() override {
    unlink(ini.c_str());
    std::system(("rm -rf " + dir).c_str());
  }

  // Runs the main flow with one file name; terminate: SIGTERM once it waits for data.
  ChildRun run(const std::string& machine, const std::string& name, bool terminate) {
    int report[2], out[2];
    EXPECT_EQ(0, pipe(report));
    EXPECT_EQ(0, pipe(out));
    pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      close(out[0]);
      dup2(out[1], STDOUT_FILENO);
      setvbuf(stdout, nullptr, _IONBF, 0);
      setenv("JXP_MACHINE", machine.c_str(), 1);
      setenv("JXP_CLOCK", "virtual", 1);
      portReleaseAll();   // the bus exists before the report hook, so it outlives it
      reportFd = report[1];
      atexit(reportAtExit);
      std::string arg = name;
      char* argv[] = {const_cast<char*>("syxdump"), const_cast<char*>(arg.c_str()), nullptr};
      exit(utilityMain(2, argv));
    }
    close(report[1]);
    close(out[1]);
    ChildRun r;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
      r.out.append(buffer, size_t(n));
      if (terminate && r.out.find("press any key") != std::string::npos) kill(child, SIGTERM);
    }
    while ((n = read(report[0], buffer, sizeof buffer)) > 0) r.report.append(buffer, size_t(n));
    waitpid(child, &r.status, 0);
    close(report[0]);
    close(out[0]);
    return r;
  }

  std::string machine(const char* extra = "") {
    return std::string("mpu401 base=330 irq=10 midi=file:") + dir + "/out.bin," + in + extra;
  }
  std::string dir, ini, in, tone;
};

TEST_F(ExitRestore, NormalEnd) {
  ChildRun r = run(machine(), tone, false);
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(0, WEXITSTATUS(r.status)) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("Sending 4 bytes")) << r.out;
  EXPECT_EQ("A1=9D vector72=none\n", r.report);
}

TEST_F(ExitRestore, FailedStartLeavesEverythingAsItWas) {
  ChildRun r = run(machine(" test=ack-reset-only"), tone, false);
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(2, WEXITSTATUS(r.status));
  EXPECT_EQ("A1=9D vector72=none\n", r.report);
}

TEST_F(ExitRestore, TerminationSignalRestoresAndRemovesTheUnfinishedFile) {
  ChildRun r = run(machine(), dir + "/new", true);
  ASSERT_TRUE(WIFEXITED(r.status)) << "ended through exit(), not killed";
  EXPECT_EQ(128 + SIGTERM, WEXITSTATUS(r.status));
  EXPECT_EQ("A1=9D vector72=none\n", r.report);
  EXPECT_NE(0, access((dir + "/NEW.SYX").c_str(), F_OK));
}

}  // namespace
