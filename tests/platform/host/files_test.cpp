// The DOS-style file layer on a case-sensitive host.
#include "platform/host/files.h"
#include "platform/host/replacing_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Checks the file layer against a real directory tree, one new scratch directory per test. The
// helpers write, read and list through the standard library and ls, not through the layer, so that
// a fault in it cannot hide itself; the layer is then called with backslashes, other letter case
// or plain host paths. Tests that change the time zone, the file size limit, a signal or directory
// permissions put them back before they end, because later tests or the removal of the directory
// depend on them.
class FilesTest : public ::testing::Test {
 protected:
  // Absolute path of this test's directory, without a closing slash; at() adds the separator.
  std::string root;

  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char templ[] = "/tmp/timbrix-files-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root = templ;
  }
  // Runs after a failed test too, so scratch directories do not pile up. It needs write permission
  // on the subdirectories, which the read-only test therefore restores.
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

  std::string at(const std::string& rel) const { return root + "/" + rel; }
  void write(const std::string& rel, const std::string& content) const {
    // The temporary stream closes at the end of the statement, so the contents are on file before
    // the layer looks at them. An existing file is cut to nothing first.
    std::ofstream(at(rel), std::ios::binary) << content;
  }
  // A missing file reads as an empty string, the same as an empty one, so tests compare against
  // contents that are not empty.
  std::string read(const std::string& rel) const {
    std::ifstream in(at(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The leading :: picks the system call over this method. A failure is recorded, but the
  // assertion returns from this helper alone and the test goes on.
  void mkdir(const std::string& rel) const { ASSERT_EQ(::mkdir(at(rel).c_str(), 0755), 0); }
  std::string dos(const std::string& rel) const {   // the same place, written with backslashes
    // The root is converted too, so the layer receives a path such as \tmp\name with no forward
    // slash left.
    std::string p = at(rel);
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }
  std::vector<std::string> leftovers(const std::string& dirRel) const {
    std::vector<std::string> names;
    // The -A option includes names that begin with a dot, and so hidden temporary files that
    // listDirectory would leave out.
    std::string cmd = "ls -A '" + at(dirRel) + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char line[512];
    while (p && fgets(line, sizeof line, p)) names.push_back(std::string(line, strcspn(line, "\n")));
    if (p) pclose(p);
    return names;
  }
};

TEST_F(FilesTest, ComponentsAreFoundWithoutRegardToCaseAndBackslashSeparates) {
  mkdir("SYX");
  write("SYX/GETSYSEX.SYX", "dump");
  EXPECT_EQ(hostPath(dos("syx/getsysex.syx").c_str()), at("SYX/GETSYSEX.SYX"));
  // Both separators in one path, with the directory and the file each in the wrong case.
  EXPECT_EQ(hostPath((root + "/Syx\\GetSysex.Syx").c_str()), at("SYX/GETSYSEX.SYX"));
  EXPECT_TRUE(fileExists(dos("syx/getsysex.syx").c_str()));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(dos("syx/GETsysex.syx").c_str(), bytes, 100));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "dump");
  EXPECT_EQ(fileSize(dos("Syx/getsysex.SYX").c_str()), 4);
}

TEST_F(FilesTest, ExactMatchWinsElseFirstInNameOrder) {
  // Three separate files whose names differ in case alone, which needs a case-sensitive file
  // system under /tmp.
  write("tone.syx", "lower");
  write("TONE.syx", "upper");
  write("Tone.syx", "mixed");
  EXPECT_EQ(hostPath(at("tone.syx").c_str()), at("tone.syx"));
  EXPECT_EQ(hostPath(at("Tone.syx").c_str()), at("Tone.syx"));
  EXPECT_EQ(hostPath(at("tONE.SYX").c_str()), at("TONE.syx"));   // "TONE" sorts before "Tone", "tone"
}

TEST_F(FilesTest, CreatingWhereNothingMatchesKeepsTheGivenName) {
  mkdir("syx");
  uint8_t data[] = {1, 2, 3};
  // The existing directory "syx" is used for "SYX", while the last part, which matches nothing, is
  // created as spelled.
  ASSERT_TRUE(replaceFile(dos("SYX/New.Syx").c_str(), data, 3));
  EXPECT_EQ(read("syx/New.Syx"), std::string("\1\2\3"));
  HostFile* f = fileCreate(dos("SYX/Other.SYX").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fileWrite(f, "ab", 2), 2);
  EXPECT_TRUE(fileClose(f));
  EXPECT_EQ(read("syx/Other.SYX"), "ab");
  // A name that matches an existing one without regard to case writes that file.
  ASSERT_TRUE(replaceFile(dos("syx/NEW.SYX").c_str(), data, 2));
  EXPECT_EQ(read("syx/New.Syx"), std::string("\1\2"));
  // Two names prove that NEW.SYX did not become a second file beside New.Syx, and that no
  // temporary was left.
  EXPECT_EQ(leftovers("syx").size(), 2u);
}

TEST_F(FilesTest, FileExistsIsFalseForEveryKindOfFailure) {
  // Empty on purpose: a file of no bytes still exists.
  write("here.syx", "");
  mkdir("folder");
  EXPECT_TRUE(fileExists(at("here.syx").c_str()));
  EXPECT_TRUE(fileExists(at("HERE.SYX").c_str()));
  EXPECT_FALSE(fileExists(""));
  EXPECT_FALSE(fileExists(nullptr));
  EXPECT_FALSE(fileExists(at("missing.syx").c_str()));
  EXPECT_FALSE(fileExists(at("missing/here.syx").c_str()));
  EXPECT_FALSE(fileExists(at("folder").c_str()));
  EXPECT_FALSE(fileExists(at("here.syx/x").c_str()));
  // -1 keeps a failure apart from the size 0 of an empty file.
  EXPECT_EQ(fileSize(at("missing.syx").c_str()), -1);
  EXPECT_EQ(fileSize(at("folder").c_str()), -1);
}

TEST_F(FilesTest, ListingShowsRegularVisibleFilesMatchingThePattern) {
  mkdir("SYX");
  write("SYX/PIANO.SYX", std::string(89, 'x'));
  write("SYX/brass.syx", std::string(67, 'x'));
  write("SYX/Organ.Syx", "");
  write("SYX/notes.txt", "n");
  write("SYX/README", "r");
  write("SYX/.hidden.syx", "h");
  mkdir("SYX/folder.syx");
  // Matches the pattern by name but leads to a device, so it must be left out like the hidden file
  // and the folder.
  symlink("/dev/null", at("SYX/device.syx").c_str());

  std::vector<DirectoryEntry> entries;
  // The path may end in a separator or not, as the later calls show. The pattern ignores case, but
  // the order is by character code, where capitals precede small letters: "Organ.Syx",
  // "PIANO.SYX", then "brass.syx".
  ASSERT_TRUE(listDirectory(dos("syx/").c_str(), "*.syx", entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Organ.Syx");
  EXPECT_EQ(entries[0].size, 0u);
  EXPECT_EQ(entries[1].name, "PIANO.SYX");
  EXPECT_EQ(entries[1].size, 89u);
  EXPECT_EQ(entries[2].name, "brass.syx");
  EXPECT_EQ(entries[2].size, 67u);

  // As in DOS, "*.*" also matches a name without a dot: README is the fifth entry beside the three
  // tones and notes.txt.
  for (const char* all : {"*.*", "*"}) {
    ASSERT_TRUE(listDirectory(dos("SYX").c_str(), all, entries));
    EXPECT_EQ(entries.size(), 5u) << all;
  }
  ASSERT_TRUE(listDirectory(dos("SYX").c_str(), "*.TXT", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "notes.txt");

  EXPECT_FALSE(listDirectory(at("nowhere").c_str(), "*.syx", entries));
  // The list still held notes.txt from the call before, so a failed listing has to clear it.
  EXPECT_TRUE(entries.empty());
}

TEST_F(FilesTest, ModificationTimeIsPackedAsDosDateTimeInLocalTime) {
  const char* oldTz = getenv("TZ");
  // Copied, because the setenv calls below may invalidate the text getenv returned.
  std::string savedTz = oldTz ? oldTz : "";
  write("t.syx", "x");
  // The packed value holds, from the top bit down, years since 1980, month, day, hour, minute and
  // half seconds. For 2001 the year field is 21, and second 7 becomes 3.
  struct Case {
    const char* tz;
    time_t when;
    uint32_t packed;
  } cases[] = {
      // 2001-02-03 04:05:07 UTC: seconds are halved, rounding down
      {"UTC0", 981173107, (21u << 25) | (2u << 21) | (3u << 16) | (4u << 11) | (5u << 5) | 3u},
      // the same moment five hours west is the evening before
      {"EST5", 981173107, (21u << 25) | (2u << 21) | (2u << 16) | (23u << 11) | (5u << 5) | 3u},
      // 2024-12-31 23:59:58 UTC
      {"UTC0", 1735689598, (44u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u},
      // before 1980: the earliest DOS date, 1980-01-01 00:00:00
      {"UTC0", 86400, (1u << 21) | (1u << 16)},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    // Makes the C library take up the changed TZ before the layer converts the time.
    tzset();
    struct timespec times[2] = {{c.when, 0}, {c.when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, at("t.syx").c_str(), times, 0), 0);
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(listDirectory(root.c_str(), "*.syx", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].dosDateTime, c.packed) << c.tz << " " << c.when;
  }
  // A variable that was not set is removed again, not left as an empty string, which is a
  // different setting.
  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(FilesTest, ReplaceFileFailureLeavesTheOldFileAndNoTemporary) {
  mkdir("SYX");
  write("SYX/KEEP.SYX", "old contents");
  std::string big(100000, 'n');
  const uint8_t* data = reinterpret_cast<const uint8_t*>(big.data());

  // Writing stops halfway (file size limit): the rename must not happen.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // The default action of this signal ends the process. Ignored, it lets the write past the limit
  // return an error that replaceFile can report.
  signal(SIGXFSZ, SIG_IGN);
  // Lowers the soft limit alone; with the hard limit unchanged, the old value can be set again
  // without special rights.
  struct rlimit small = {1000, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = replaceFile(dos("syx/keep.syx").c_str(), data, big.size());
  // Restored before the checks, since a failure message sent to a file would fall under the same
  // limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(written);
  EXPECT_EQ(read("SYX/KEEP.SYX"), "old contents");
  EXPECT_EQ(leftovers("SYX"), std::vector<std::string>{"KEEP.SYX"});

  // Missing directory, a file used as a directory, a directory in the way.
  EXPECT_FALSE(replaceFile(at("nodir/x.syx").c_str(), data, 10));
  EXPECT_FALSE(replaceFile(at("SYX/KEEP.SYX/x.syx").c_str(), data, 10));
  mkdir("SYX/sub");
  // "SUB" finds the directory "sub", so the call must fail and not create a file of that spelling
  // beside it.
  EXPECT_FALSE(replaceFile(dos("SYX/SUB").c_str(), data, 10));
  EXPECT_FALSE(replaceFile("", data, 10));
  EXPECT_EQ(read("SYX/KEEP.SYX"), "old contents");
  EXPECT_EQ(leftovers("SYX").size(), 2u);

  // And when it works, the new contents replace the old ones whole.
  ASSERT_TRUE(replaceFile(dos("syx/keep.syx").c_str(), data, 5));
  // Five bytes over the twelve of "old contents": nothing of the longer old text may remain behind
  // them.
  EXPECT_EQ(read("SYX/KEEP.SYX"), "nnnnn");
}

TEST_F(FilesTest, ReplaceFileRefusedInAReadOnlyDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  mkdir("ro");
  write("ro/a.syx", "old");
  // The file itself keeps its write permission; it is the directory that no longer accepts a new
  // or renamed entry.
  chmod(at("ro").c_str(), 0555);
  uint8_t data[] = {9};
  EXPECT_FALSE(replaceFile(at("ro/a.syx").c_str(), data, 1));
  // Comes before the check, so that TearDown can delete the file inside.
  chmod(at("ro").c_str(), 0755);
  EXPECT_EQ(read("ro/a.syx"), "old");
}

// Replacing through links, refusing what is no regular file without ever waiting
// on it, and removing only this layer's own temporary files once they are stale.
TEST_F(FilesTest, ReplacementFollowsLinksRefusesOtherFilesAndCleansUpAfterItself) {
  mkdir("real");
  mkdir("syx");
  write("real/tone.syx", "old");
  // A relative target counts from the directory that holds the link, so ../real starts at syx.
  ASSERT_EQ(symlink("../real/tone.syx", at("syx/middle").c_str()), 0);
  ASSERT_EQ(symlink("middle", at("syx/A.SYX").c_str()), 0);   // a chain of relative links
  const uint8_t data[] = {1, 2, 3};
  ASSERT_TRUE(replaceFile(dos("SYX/a.syx").c_str(), data, 3));
  EXPECT_EQ(read("real/tone.syx"), "\x01\x02\x03");
  struct stat st;
  // lstat looks at the link itself. It must still be one: the new bytes went into real/tone.syx,
  // and A.SYX was not replaced by a regular file.
  ASSERT_EQ(lstat(at("syx/A.SYX").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(leftovers("real"), std::vector<std::string>{"tone.syx"});

  ASSERT_EQ(mkfifo(at("syx/FIFO.SYX").c_str(), 0644), 0);
  EXPECT_FALSE(replaceFile(at("syx/FIFO.SYX").c_str(), data, 3));
  EXPECT_STREQ(lastFileError(), "Not a regular file");
  EXPECT_EQ(fileCreate(at("syx/FIFO.SYX").c_str()), nullptr);   // no reader: it would block
  EXPECT_EQ(fileOpenRead(at("syx/FIFO.SYX").c_str()), nullptr);   // no writer: the same
  EXPECT_FALSE(fileExists(at("syx/FIFO.SYX").c_str()));
  ASSERT_EQ(lstat(at("syx/FIFO.SYX").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  ReplacingFile* f = replacingFileOpen(at("syx/NEW.SYX").c_str());
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(replacingFileWrite(f, data, 3));
  std::vector<std::string> during = leftovers("syx");
  // The two links, the FIFO and one temporary. NEW.SYX is not there yet, as the new contents stay
  // under the temporary name while writing.
  EXPECT_EQ(during.size(), 4u);
  for (const std::string& name : during) {
    if (name == "A.SYX" || name == "middle" || name == "FIFO.SYX") continue;
    EXPECT_TRUE(isTemporaryFileName(name)) << name;
    EXPECT_EQ(name.rfind(".jxptmp-NEW.SYX-", 0), 0u) << name;
  }
  // Ends the use of f: the unfinished contents go, and no NEW.SYX appears.
  replacingFileDiscard(f);
  EXPECT_FALSE(fileExists(at("syx/NEW.SYX").c_str()));

  // Three cases for the cleanup: this layer's name and old, this layer's name but fresh, and old
  // but with another form of name. Just the first may be removed; the second could belong to a
  // write still going on.
  write("syx/.jxptmp-OLD.SYX-abc123", "stale");
  write("syx/.jxptmp-NEW.SYX-def456", "being written");
  write("syx/.OTHER.SYX.ghi789", "not ours");
  // Twice the age limit, so the result does not hang on a second more or less.
  time_t then = time(nullptr) - 2 * staleTemporaryAgeSeconds;
  struct timespec times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at("syx/.jxptmp-OLD.SYX-abc123").c_str(), times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, at("syx/.OTHER.SYX.ghi789").c_str(), times, 0), 0);
  removeStaleTemporaryFiles(dos("syx\\").c_str());
  std::vector<std::string> left = leftovers("syx");
  EXPECT_EQ(std::count(left.begin(), left.end(), ".jxptmp-OLD.SYX-abc123"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".jxptmp-NEW.SYX-def456"), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".OTHER.SYX.ghi789"), 1);
}

TEST_F(FilesTest, StreamsReadAtPositionsAndStopAtTheEnd) {
  write("s.bin", "0123456789");
  HostFile* f = fileOpenRead(at("S.BIN").c_str());
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_TRUE(fileSeek(f, 7));
  // Eight bytes are asked for, but from position 7 of 10 three remain, and that count is returned.
  EXPECT_EQ(fileRead(f, buf, 8), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  // Seeking past the end succeeds and the read then gives 0 bytes; a negative position is refused
  // at once.
  EXPECT_TRUE(fileSeek(f, 20));
  EXPECT_EQ(fileRead(f, buf, 4), 0);
  EXPECT_FALSE(fileSeek(f, -1));
  EXPECT_TRUE(fileClose(f));
  EXPECT_EQ(fileOpenRead(at("none").c_str()), nullptr);

  std::vector<uint8_t> bytes;
  // The last argument is a limit, not a demand: a longer file is cut to its first 4 bytes and the
  // call still succeeds.
  ASSERT_TRUE(readWholeFile(at("s.bin").c_str(), bytes, 4));
  EXPECT_EQ(bytes.size(), 4u);
  EXPECT_FALSE(readWholeFile(at("none").c_str(), bytes, 4));

  // Deleting also ignores case. The second attempt below finds nothing and must report failure.
  EXPECT_TRUE(deleteFile(at("S.bin").c_str()));
  EXPECT_FALSE(fileExists(at("s.bin").c_str()));
  EXPECT_FALSE(deleteFile(at("s.bin").c_str()));
}

}  // namespace
