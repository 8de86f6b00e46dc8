// vjx8p's files and command line against what a user may give it: banks whose
// tone numbers repeat or leave tones out, files that are no regular files,
// symbolic links, temporary files left by a killed run, and options and event
// times out of their ranges.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "vjx8p/bank_file.h"
#include "vjx8p/instrument.h"
#include "vjx8p/options.h"
#include "vjx8p/safe_file.h"
#include "vjx8p/wav_render.h"

using Bytes = std::vector<uint8_t>;

// Gives the bank loader and saver, the option parser and the event renderer awkward input, and
// compares their messages and the files they leave with what is expected. Tests that touch files
// each work in a Scratch folder, which goes away with the test. The factory bank is read from the
// folder named by TIMBRIX_FIXTURES, which must be set; tests alter a copy of it or save its tones
// again. A bank goes from file to ToneValues and back, so a saved file can be compared byte for
// byte.
static const size_t toneNumberByte = 67 + 8;   // in a bank entry: the tone number of the write request

static Bytes factoryBank() {
  std::ifstream in(std::string(getenv("TIMBRIX_FIXTURES")) + "/jx8p-factory-bank-1-32.syx", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A file that cannot be opened gives an empty result and no error, so a comparison with the
// expected content is what shows it.
static Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the content is in the file
// before the next call reads it. An existing file is emptied first but keeps its permissions.
static void writeAll(const std::string& path, const Bytes& content) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), static_cast<long>(content.size()));
}

// A folder of its own for each test, removed at the end.
struct Scratch {
  std::string dir;
  Scratch() {
    // mkdtemp writes the chosen name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char name[] = "/tmp/vjx8p-files-XXXXXX";
    dir = mkdtemp(name);
  }
  // Runs also when a failed ASSERT leaves the test early.
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  // Lists hidden names as well, leaving out only "." and "..", so that temporary files left behind
  // are noticed. The order is the folder's own; tests sort before comparing.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' || (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))) found.push_back(e->d_name);
    closedir(d);
    return found;
  }
};

static bool isCleared(const ToneValues& tone) {
  ToneValues cleared = clearedTone();
  return std::memcmp(tone.values, cleared.values, toneValueCount) == 0;
}

TEST(BankFile, ToneNumbersGivenTwiceOrNotAtAllOpenWhatIsSoundAndSaySo) {
  Scratch scratch;
  Bytes bank = factoryBank();
  struct Case {
    const char* what;
    std::vector<int> numbers;   // the tone number each of the 32 entries gives
    std::vector<int> cleared;   // memory tones (0..31) no entry gives
    const char* said;
  };
  std::vector<int> allZero(32, 0), swapped(32), halfTwice(32);
  // n ^ 1 swaps neighbours (0 with 1, 2 with 3), so each tone is still given once. n % 16 gives 0
  // to 15 twice: entries 3 and 19 both claim tone 3.
  for (int n = 0; n < 32; n++) swapped[n] = n ^ 1, halfTwice[n] = n % 16;
  // Holds 1 to 31: when every entry gives tone 0, these are the tones left out.
  std::vector<int> zeroToThirtyOne;
  for (int n = 1; n < 32; n++) zeroToThirtyOne.push_back(n);
  std::vector<int> upperHalf;
  for (int n = 16; n < 32; n++) upperHalf.push_back(n);
  const Case cases[] = {
      {"every entry gives tone 1", allZero, zeroToThirtyOne, "tone numbers given more than once: 1 (the first kept); tones no entry gives: 2-32 (cleared)."},
      {"entries give 1..16 twice", halfTwice, upperHalf, "tone numbers given more than once: 1-16 (the first kept); tones no entry gives: 17-32 (cleared)."},
      {"every tone once, in another order", swapped, {}, ""},
  };
  for (const Case& c : cases) {
    Bytes content = bank;
    // Only the tone number changes; each entry keeps its own tone values, which shows later which
    // entry was taken.
    for (int n = 0; n < 32; n++) content[static_cast<size_t>(n) * bankEntryLength + toneNumberByte] = static_cast<uint8_t>(c.numbers[n]);
    std::string path = scratch.path("bank.syx");
    writeAll(path, content);
    ToneValues memory[memoryToneCount];
    // Stack bytes that are no tone: whatever the file leaves out must not keep them.
    std::memset(memory, 0xFF, sizeof memory);
    // Starts with a text so that a load with nothing to report is seen to empty it.
    std::string error, warning = "stale";
    ASSERT_TRUE(loadBankFile(path.c_str(), memory, &error, &warning)) << c.what << ": " << error;
    // An empty text in the table means no warning at all, not even the path in front.
    EXPECT_EQ(warning, *c.said ? "bank file " + path + ": " + c.said : std::string()) << c.what;
    for (int n = 0; n < 32; n++) {
      bool clearedHere = std::find(c.cleared.begin(), c.cleared.end(), n) != c.cleared.end();
      // Stays -1 only for tones that no entry gives. Those are in the cleared list, so -1 is not
      // used as an index below.
      int from = -1;   // the first entry that gives tone n
      for (int e = 0; e < 32 && from < 0; e++)
        if (c.numbers[e] == n) from = e;
      if (clearedHere) EXPECT_TRUE(isCleared(memory[n])) << c.what << " tone " << n + 1;
      else EXPECT_EQ(0, std::memcmp(memory[n].values, &bank[static_cast<size_t>(from) * bankEntryLength + 7], toneValueCount))
               << c.what << " tone " << n + 1;
    }
    // What was opened is written as a sound bank that opens again without a word.
    ASSERT_TRUE(saveBankFile(path.c_str(), memory, 1, &error)) << error;
    ToneValues again[memoryToneCount];
    ASSERT_TRUE(loadBankFile(path.c_str(), again, &error, &warning)) << c.what << ": " << error;
    EXPECT_EQ(warning, "") << c.what;
    EXPECT_EQ(0, std::memcmp(again, memory, sizeof memory)) << c.what;
  }
}

// Ends the whole test program at once with status 3. _exit may be called from a signal handler,
// which exit may not.
static void endOnAlarm(int) { _exit(3); }

TEST(SafeFile, OnlyRegularFilesAreReadAndNothingIsWaitedFor) {
  Scratch scratch;
  std::string fifo = scratch.path("fifo.syx");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    const char* said;
  };
  // /dev/zero opens without waiting but has no end, so reading it to its end would never finish.
  const Case cases[] = {{fifo, " is not a regular file"}, {scratch.dir, " is a folder"}, {"/dev/zero", " is not a regular file"}};
  // A FIFO with no writer would block an open or read for ever: the alarm ends the test as failed.
  std::signal(SIGALRM, endOnAlarm);
  for (const Case& c : cases) {
    // Each case has 10 seconds of its own; alarm(0) below cancels the rest, or the signal would
    // end a later test.
    alarm(10);
    ToneValues memory[memoryToneCount];
    std::string error;
    EXPECT_FALSE(loadBankFile(c.path.c_str(), memory, &error));
    EXPECT_EQ(error, "bank file: " + c.path + c.said);
    alarm(0);
  }
}

TEST(SafeFile, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
  Scratch scratch;
  ASSERT_EQ(mkdir(scratch.path("banks").c_str(), 0755), 0);
  std::string target = scratch.path("banks/real.syx"), link = scratch.path("bank.syx"), link2 = scratch.path("bank2.syx");
  writeAll(target, {'o', 'l', 'd'});
  // Differs from the mode a new file usually gets, so a target replaced without carrying over its
  // permissions is noticed.
  chmod(target.c_str(), 0600);
  ASSERT_EQ(symlink("banks/real.syx", link.c_str()), 0);   // relative, as users make them
  ASSERT_EQ(symlink(link.c_str(), link2.c_str()), 0);      // a link to the link
  Bytes bank = factoryBank();
  ToneValues memory[memoryToneCount];
  std::string error;
  ASSERT_TRUE(loadBankFile(std::string(getenv("TIMBRIX_FIXTURES")).append("/jx8p-factory-bank-1-32.syx").c_str(), memory, &error));
  for (const std::string& via : {link, link2}) {
    // Puts the old content back so that the second link's save is tested by itself and not by what
    // the first one wrote.
    writeAll(target, {'o', 'l', 'd'});
    ASSERT_TRUE(saveBankFile(via.c_str(), memory, 1, &error)) << error;
    struct stat st;
    // lstat looks at the link itself, while the stat below follows it to the target.
    ASSERT_EQ(lstat(via.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << via << " is no longer a link";
    // Saving the tones just loaded from the factory bank gives that bank again, byte for byte.
    EXPECT_EQ(readAll(target), bank) << via;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the target keeps its permissions";
  }
  // A link to a file not there yet: the file is made where the link points.
  std::string dangling = scratch.path("new.syx");
  // The target is relative to the folder holding the link, not to the one the test runs in.
  ASSERT_EQ(symlink("banks/made.syx", dangling.c_str()), 0);
  ASSERT_TRUE(saveBankFile(dangling.c_str(), memory, 1, &error)) << error;
  EXPECT_EQ(readAll(scratch.path("banks/made.syx")), bank);
}

TEST(SafeFile, TemporaryFilesAreHiddenAndThoseOfEndedRunsRemoved) {
  Scratch scratch;
  std::string bank = scratch.path("bank.syx");
  // A run killed during its save left its temporary file; its pid is over.
  pid_t ended = fork();
  // _exit keeps the child from flushing its copy of the test program's output or running its exit
  // handlers.
  if (ended == 0) _exit(0);
  // Until it is waited for, an ended child still holds its pid and would look like a running
  // process.
  waitpid(ended, nullptr, 0);
  std::string left = ".bank.syx.vjx8ptmp-" + std::to_string(ended);
  // The parent of the test program serves as the other run, as its pid belongs to a living
  // process.
  std::string running = ".bank.syx.vjx8ptmp-" + std::to_string(getppid());   // a run still going: kept
  writeAll(scratch.path(left), {1, 2, 3});
  writeAll(scratch.path(running), {1, 2, 3});
  EXPECT_TRUE(isTemporaryFileName(left));
  EXPECT_FALSE(isTemporaryFileName("bank.syx"));
  // The marker without a pid after it is not enough to count as a temporary file.
  EXPECT_FALSE(isTemporaryFileName(".bank.syx.vjx8ptmp-"));
  ToneValues memory[memoryToneCount];
  for (ToneValues& t : memory) t = clearedTone();
  std::string error;
  ASSERT_TRUE(saveBankFile(bank.c_str(), memory, 1, &error)) << error;
  std::vector<std::string> names = scratch.names();
  std::sort(names.begin(), names.end());
  // The save removed the ended run's file, left the running one's alone and left none of its own.
  // '.' sorts before 'b', hence this order.
  EXPECT_EQ(names, (std::vector<std::string>{running, "bank.syx"}));
}

// Gives "ok", "help" or the error text, so that one string tells each outcome. The words are taken
// by value because argv needs writable characters, and they must stay unchanged while argv points
// into them.
static std::string optionError(std::vector<std::string> words) {
  std::vector<char*> argv;
  static char program[] = "vjx8p";
  argv.push_back(program);
  for (std::string& w : words) argv.push_back(&w[0]);
  Options options;
  std::string error;
  bool ok = parseOptions(static_cast<int>(argv.size()), argv.data(), options, &error);
  return ok ? (options.help ? "help" : "ok") : error;
}

TEST(Options, EveryErrorNamesTheOptionAndItsRange) {
  // nan is false in every comparison with a limit, so a check that only asks whether a value is
  // too small or too large would let it pass. The last case takes the upper limits 16 and 32 as
  // valid.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "help"},
      {{"--bank", "b.syx", "--help"}, "help"},
      {{"--channel", "17"}, "--channel takes 1..16, not 17"},
      {{"--channel", "0"}, "--channel takes 1..16, not 0"},
      {{"--channel", "1.5"}, "--channel takes 1..16, not 1.5"},
      {{"--tone", "33"}, "--tone takes 1..32, not 33"},
      {{"--hold", "128"}, "--hold takes a MIDI note 0..127, not 128"},
      {{"--seconds", "nan"}, "--seconds takes 0.01..600 seconds, not nan"},
      {{"--seconds", "-1"}, "--seconds takes 0.01..600 seconds, not -1"},
      {{"--seconds", "1e300"}, "--seconds takes 0.01..600 seconds, not 1e300"},
      {{"--rate", "nan"}, "--rate takes 8000..192000 Hz, not nan"},
      {{"--rate", "inf"}, "--rate takes 8000..192000 Hz, not inf"},
      {{"--sysex", "maybe"}, "--sysex takes on or off, not maybe"},
      {{"--name", ""}, "--name takes a name, not an empty one"},
      {{"--bogus", "1"}, "unknown option --bogus"},
      {{"--channel"}, "missing value after --channel"},
      {{"--render", "o.wav"}, "--render needs --events"},
      {{"--channel", "16", "--tone", "32", "--hold", "60", "--seconds", "0.5", "--rate", "44100"}, "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(optionError(c.first), c.second) << c.first[0];
}

TEST(Render, EventTimesOutsideTheirRangeAreRefused) {
  Scratch scratch;
  // Static, so it outlives each render; initInstrument has to start it afresh before the next one.
  static Instrument instrument;
  // Just outside the range at both ends (-0.000001 and 601), far outside it, and values that are
  // no finite number.
  for (const char* time : {"-1", "nan", "-nan", "inf", "601", "1e300", "-0.000001"}) {
    std::string events = scratch.path("events.txt");
    std::ofstream(events) << "0 90 3c 64\n" << time << " 80 3c 00\n";
    initInstrument(instrument, 8000);
    std::string error;
    EXPECT_FALSE(renderEvents(instrument, events.c_str(), scratch.path("out.wav").c_str(), 0.1, 8000, &error)) << time;
    // The first line is valid, so the message must point to the second.
    EXPECT_NE(error.find("line 2"), std::string::npos) << time << ": " << error;
  }
  std::string events = scratch.path("events.txt");
  // 600 itself is still accepted.
  std::ofstream(events) << "0 90 3c 64\n600 80 3c 00\n";
  initInstrument(instrument, 8000);
  std::string error;
  EXPECT_TRUE(renderEvents(instrument, events.c_str(), scratch.path("out.wav").c_str(), 0.1, 8000, &error)) << error;
  std::vector<std::string> names = scratch.names();
  std::sort(names.begin(), names.end());
  // The seven refused renders and the accepted one used this same folder, so the list shows that
  // none of them left anything extra.
  EXPECT_EQ(names, (std::vector<std::string>{"events.txt", "out.wav"})) << "no temporary file is left";
}
