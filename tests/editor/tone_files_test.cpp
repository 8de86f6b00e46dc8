// Tone files: the 89-byte layout, foreign data, dumps, and files that are short or broken.
#include "editor/tone/tone_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a 67-byte message whose values count up from first and wrap after 7Fh, so they stay data
// bytes: with first = 90 they run 90 to 127 and then 0 to 20.
Bytes wholeToneMessage(uint8_t channel, uint8_t first) {
  Bytes m = {0xF0, 0x41, 0x35, channel, 0x21, 0x20, 0x01};
  for (int i = 0; i < 59; i++) m.push_back(uint8_t((first + i) & 0x7F));
  m.push_back(0xF7);
  return m;
}

// The first argument is a copy, so the messages that tests build on can be used again afterwards.
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// This also clears the global tone, so calling it both gives the reference image and sets the
// starting state. Use currentImage to look at a result; calling this one would wipe it.
Bytes clearedImage() {
  clearTone();
  return Bytes(tone.image, tone.image + toneRecordSize);
}

Bytes currentImage() { return Bytes(tone.image, tone.image + toneRecordSize); }

class ToneFilesTest : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    char templ[] = "/tmp/timbrix-tonefiles-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the template is a writable array and not a
    // pointer to a literal.
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
    // The settings and the tone are globals shared by the tests in this program, so each test
    // starts from channel 1 and a cleared tone.
    editorSettings.midiChannel = 1;
    clearTone();
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir + "'").c_str());
    editorSettings.midiChannel = 1;
  }

  std::string path(const char* name) const { return dir + "/" + name; }
  // The stream is a temporary and closes at the end of its statement, so the bytes are in the file
  // before the path is handed out.
  std::string put(const char* name, const Bytes& bytes) const {
    std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path(name);
  }
  Bytes get(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(ToneFilesTest, DefaultToneOnChannelOneIsTheExact89Bytes) {
  Bytes expected = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  for (int i = 0; i < 10; i++) expected.push_back(0x20);
  // Parameter i sits at image index 9 + i, after the ten name characters. The three values of 40h
  // are therefore at image indexes 13, 19 and 20.
  for (int i = 1; i <= 49; i++) expected.push_back((i == 4 || i == 10 || i == 11) ? 0x40 : 0x00);
  // The whole tone ends at byte 66. The second message adds 7 header bytes, seven pairs of number
  // and value, and F7h: 67 + 22 = 89.
  for (uint8_t b : {0xF7, 0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x00, 0x60, 0x01, 0x00, 0x02, 0x00,
                    0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x40, 0xF7})
    expected.push_back(b);
  ASSERT_EQ(expected.size(), 89u);

  ASSERT_TRUE(saveToneFile(path("default.syx").c_str()));
  EXPECT_EQ(get("default.syx"), expected);
  EXPECT_TRUE(isCurrentToneFile(89));
  EXPECT_FALSE(isCurrentToneFile(88));
  EXPECT_FALSE(isCurrentToneFile(90));
}

TEST_F(ToneFilesTest, SaveOnChannel16AndLoadBackGivesTheSameTone) {
  // The file carries slots 0 to 58 and 65 to 71 only. The others read as zero after a load, so
  // they must be zero here for the comparison of whole images to hold.
  for (int i = 0; i < toneRecordSize; i++) tone.slots[i] = 0;
  // 37 is odd, so the 59 values all differ (5, 42, 79, 116, 25 and so on) and a swapped or shifted
  // byte would show.
  for (int i = 0; i <= 58; i++) tone.slots[i] = int16_t((i * 37 + 5) & 0x7F);
  for (int p = 0; p < 7; p++) tone.slots[65 + p] = int16_t(p * 17 + 3);
  // Saving takes its values from the image, so slots that were not synced would be missing from
  // the file.
  syncImageFromSlots();
  Bytes saved = currentImage();
  editorSettings.midiChannel = 16;
  ASSERT_TRUE(saveToneFile(path("ch16.syx").c_str()));
  Bytes file = get("ch16.syx");
  ASSERT_EQ(file.size(), 89u);
  EXPECT_EQ(file[3], 0x0F);
  // The second message starts at byte 67, so its channel byte is 67 + 3. Both messages carry
  // channel 16 as 0Fh.
  EXPECT_EQ(file[70], 0x0F);

  // Loading under another channel shows that the channel bytes in the file are not held against
  // the setting.
  editorSettings.midiChannel = 1;
  clearTone();
  // The file was saved in lower case: the name is found without regard to case.
  ASSERT_TRUE(loadToneFile(path("CH16.SYX").c_str(), true));
  EXPECT_EQ(currentImage(), saved);
  // A load as a current file also fills the slots, unlike the foreign loads below, which leave
  // them at their cleared values.
  for (int i = 0; i < toneRecordSize; i++) EXPECT_EQ(tone.slots[i], saved[i]) << i;
}

TEST_F(ToneFilesTest, CurrentFileTakesThePatchValuesNotTheirNumbers) {
  // The two messages differ in channel (3 and 9), and byte 72 is 77h where a saved file has 30h.
  // None of this stops the load.
  Bytes file = concat(wholeToneMessage(3, 1), {0xF0, 0x41, 0x36, 0x09, 0x21, 0x77, 0x01});
  for (int p = 0; p < 7; p++) {
    file.push_back(uint8_t(0x50 + p));   // not the numbers 0..6: not compared
    file.push_back(uint8_t(0x10 + p));
  }
  file.push_back(0xF7);
  ASSERT_EQ(file.size(), 89u);
  ASSERT_TRUE(loadToneFile(put("a.syx", file).c_str(), true));
  for (int i = 0; i <= 58; i++) EXPECT_EQ(tone.image[i], file[7 + i]);
  // The values stand at bytes 75, 77 and so on up to 87, each after its number.
  for (int p = 0; p < 7; p++) EXPECT_EQ(tone.slots[65 + p], 0x10 + p);
}

TEST_F(ToneFilesTest, ForeignFilesGiveTheirToneWithDefaultPatchSettings) {
  Bytes cleared = clearedImage();
  Bytes withHeader = wholeToneMessage(0, 10);
  Bytes bare;
  // These go up to BAh: a load does not limit values to 7Fh, only saving and sending do.
  for (int i = 0; i < 59; i++) bare.push_back(uint8_t(0x80 + i));   // 128..186 stay as they are
  Bytes toneThenProgram = concat(withHeader, {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00, 0x00, 0x02, 0xF7});
  // The patch message is 12 bytes long, so the first tone value is at 12 + 7 = 19. A load that
  // trusted the leading F0h and took byte 7 would read patch data.
  Bytes patchThenTone = concat({0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 1, 1, 2, 0xF7}, withHeader);
  struct Case {
    const char* what;
    Bytes file;
    // In the last case the file has the right length of 89, yet the caller's flag decides: its 22
    // trailing bytes must not reach the patch settings.
    long firstValue;   // where image 0 comes from
  } cases[] = {
      {"67-byte whole tone", withHeader, 7},
      {"59 bare values", bare, 0},
      {"whole tone and a tone-number message", toneThenProgram, 7},
      {"a patch message first: the whole tone after it", patchThenTone, 12 + 7},
      {"89 bytes not marked current", concat(withHeader, Bytes(22, 0x11)), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearTone();
    for (int i = 0; i < toneRecordSize; i++) tone.slots[i] = 99;   // the second clearTone resets these
    ASSERT_TRUE(loadToneFile(put("f.syx", c.file).c_str(), false));
    for (int i = 0; i <= 58; i++) ASSERT_EQ(tone.image[i], c.file[c.firstValue + i]) << i;
    for (int i = 59; i < toneRecordSize; i++) ASSERT_EQ(tone.image[i], cleared[i]) << i;
    for (int i = 0; i < toneRecordSize; i++) ASSERT_EQ(tone.slots[i], cleared[i]) << i;   // not synced here
  }
}

TEST_F(ToneFilesTest, FilesThatCannotGiveAToneLeaveTheClearedToneAlone) {
  Bytes wrongTone = concat(wholeToneMessage(0, 1), Bytes(22, 0));
  wrongTone[2] = 0x34;
  Bytes goodTone = wholeToneMessage(0, 1);
  Bytes wrongPatch = concat(goodTone, {0xF0, 0x41, 0x37, 0x00, 0x21, 0x30, 0x01});
  // The seven header bytes after the tone make 74, and zeros fill the file up to 89. The length is
  // then right and only byte 69, 37h in place of 36h, can cause the refusal.
  wrongPatch.resize(89, 0);
  Bytes badFourth = concat(goodTone, Bytes(22, 0));
  badFourth[4] = 0x22;
  struct Case {
    const char* what;
    Bytes file;
    // Tells loadToneFile to expect the 89-byte layout. With it a sound 67-byte tone is refused as
    // well, because the patch message is not there. Without it, 65 bytes of another maker's sysex
    // are refused although they are more than 59: data that starts with F0h is not taken as bare
    // values.
    bool current;
  } cases[] = {
      {"89 bytes, not F0 41 35", wrongTone, true},
      {"89 bytes, byte 4 not 21", badFourth, true},
      {"89 bytes, no patch header", wrongPatch, true},
      {"listed as current but now shorter", goodTone, true},
      {"empty", {}, false},
      {"four bytes", {0xF0, 0x41, 0x35, 0x00}, false},
      {"header but cut short", Bytes(goodTone.begin(), goodTone.begin() + 65), false},
      {"58 bare values", Bytes(58, 0x12), false},
      {"sysex of another maker", concat({0xF0, 0x43, 0x10, 0x4C, 0x00}, Bytes(60, 0x90)), false},
      {"a patch message, then a tone cut short",
       concat({0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 1, 0xF7}, Bytes(goodTone.begin(), goodTone.begin() + 40)),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes cleared = clearedImage();
    EXPECT_FALSE(loadToneFile(put("bad.syx", c.file).c_str(), c.current));
    EXPECT_EQ(currentImage(), cleared);
  }
  EXPECT_FALSE(loadToneFile(path("missing.syx").c_str(), false));
  // A directory as the path must fail like a missing file.
  EXPECT_FALSE(loadToneFile(dir.c_str(), false));
}

TEST_F(ToneFilesTest, SavedFileHoldsNoDataByteOf80hOrMore) {
  tone.slots[12] = 0xC8;
  tone.slots[13] = 0xF7;
  tone.slots[65 + 3] = 0x90;
  syncImageFromSlots();
  ASSERT_TRUE(saveToneFile(path("HIGH.SYX").c_str()));
  Bytes file = get("HIGH.SYX");
  ASSERT_EQ(file.size(), 89u);
  EXPECT_EQ(file[7 + 12], 0x7F);
  EXPECT_EQ(file[7 + 13], 0x7F);
  // Patch parameter 3 has its value at 75 + 2 * 3 = 81.
  EXPECT_EQ(file[75 + 2 * 3], 0x7F);
  // Leaves out the opening F0h and the closing F7h, which are status bytes by right.
  for (size_t i = 1; i < file.size() - 1; i++) {
    if (i == 66 || i == 67) continue;   // F7 F0 between the two messages
    EXPECT_LT(file[i], 0x80) << i;
  }
  EXPECT_EQ(tone.image[12], 0xC8);   // the tone keeps its values
}

TEST_F(ToneFilesTest, DumpGivesTheFirstWholeToneAtAnyOffset) {
  // Seven header bytes, 14 filler bytes and F7h make 22, so in the first case the tone's values
  // begin at 22 + 7 = 29.
  Bytes patch22 = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01};
  while (patch22.size() < 21) patch22.push_back(0x05);
  patch22.push_back(0xF7);
  Bytes first = wholeToneMessage(0, 20);
  Bytes second = wholeToneMessage(0, 90);
  // F0h and 41h fall on bytes 4094 and 4095, the rest of the header on 4096 and later. A search
  // that looks at each block by itself would miss it.
  Bytes junk(4094, 0x00);   // puts the next header across the 4 KiB read boundary
  struct Case {
    const char* what;
    Bytes file;
    // The 20000 bytes of F0h each look like the start of a header, so the search has to begin anew
    // at every one until the real header. The last case has no F7h: 66 bytes are enough for a
    // tone.
    long firstValue;
  } cases[] = {
      {"patch message in front", concat(patch22, first), 29},
      {"tone at offset 0, second ignored", concat(first, second), 7},
      {"header across a read boundary", concat(junk, first), 4094 + 7},
      {"far into the file", concat(Bytes(20000, 0xF0), concat(first, second)), 20007},
      {"exactly header and 59 values", Bytes(first.begin(), first.end() - 1), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes before = clearedImage();
    ASSERT_TRUE(extractToneFromDump(put("getsysex.syx", c.file).c_str()));
    for (int i = 0; i <= 58; i++) ASSERT_EQ(tone.image[i], c.file[c.firstValue + i]) << i;
    for (int i = 59; i < toneRecordSize; i++) ASSERT_EQ(tone.image[i], before[i]);
    for (int i = 0; i < toneRecordSize; i++) ASSERT_EQ(tone.slots[i], before[i]);   // no sync
  }
}

TEST_F(ToneFilesTest, DumpWithoutACompleteWholeToneGivesFalse) {
  Bytes tone67 = wholeToneMessage(0, 1);
  struct Case {
    const char* what;
    // One value short is already a failure: 65 bytes are the header and 58 values. The last two
    // files end inside the header, where the search must not read past the data.
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"patch message only", {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x00, 0x10, 0xF7}},
      {"header with 58 values", Bytes(tone67.begin(), tone67.begin() + 65)},
      {"header at the very end", {0x00, 0x00, 0xF0, 0x41, 0x35, 0x00, 0x21}},
      {"header without byte 4", {0xF0, 0x41, 0x35, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes cleared = clearedImage();
    EXPECT_FALSE(extractToneFromDump(put("d.syx", c.file).c_str()));
    EXPECT_EQ(currentImage(), cleared);
  }
  EXPECT_FALSE(extractToneFromDump(path("none.syx").c_str()));
}

std::string fixturePath() {
  const char* env = getenv("TIMBRIX_FIXTURES");
  // An empty variable counts as not set.
  std::string dir = env && *env ? env : "tests/fixtures";
  return dir + "/jx8p-factory-bank-1-32.syx";
}

TEST_F(ToneFilesTest, FactoryBankGivesItsFirstTone) {
  Bytes cleared = clearedImage();
  std::ifstream in(fixturePath(), std::ios::binary);
  ASSERT_TRUE(in) << fixturePath();
  Bytes bank((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each of the 32 entries is a 67-byte whole tone with an 11-byte tone-number message after it.
  ASSERT_EQ(bank.size(), 32u * 78);

  ASSERT_FALSE(isCurrentToneFile(long(bank.size())));
  ASSERT_TRUE(loadToneFile(fixturePath().c_str(), false));
  EXPECT_EQ(std::string(tone.image, tone.image + 10), " PIANO 1  ");
  for (int i = 0; i <= 58; i++) EXPECT_EQ(tone.image[i], bank[7 + i]);
  for (int i = 59; i < toneRecordSize; i++) EXPECT_EQ(tone.image[i], cleared[i]) << i;
  Bytes loaded = currentImage();

  // Without this the image of the first load would still be there, and an extraction that changed
  // nothing would pass.
  clearTone();
  ASSERT_TRUE(extractToneFromDump(fixturePath().c_str()));
  EXPECT_EQ(currentImage(), loaded);
}

TEST_F(ToneFilesTest, FailedSaveReportsFailureAndKeepsTheOldFile) {
  EXPECT_FALSE(saveToneFile(path("nodir/x.syx").c_str()));
  EXPECT_FALSE(saveToneFile(""));

  Bytes old = wholeToneMessage(0, 7);
  put("old.syx", old);
  tone.slots[34] = 77;
  syncImageFromSlots();
  // The disk fills up halfway through the new file.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
  // the write itself to fail, as on a full disk, so this comes before the limit is lowered.
  signal(SIGXFSZ, SIG_IGN);
  // 40 bytes is less than half of the 89. The hard limit stays as it was, otherwise the soft limit
  // could not be raised again.
  struct rlimit small = {40, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = saveToneFile(path("OLD.SYX").c_str());
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(ok);
  // The old 67 bytes must survive, so a save may not empty the existing file before the new data
  // is completely written.
  EXPECT_EQ(get("old.syx"), old);

  ASSERT_TRUE(saveToneFile(path("OLD.SYX").c_str()));   // same file, found without regard to case
  Bytes now = get("old.syx");
  ASSERT_EQ(now.size(), 89u);
  EXPECT_EQ(now[7 + 34], 77);
}

// Byte 3 is the channel and may be anything. The caller makes sure that at + 5 is within the file.
bool isHeader(const Bytes& f, size_t at) {
  return f[at] == 0xF0 && f[at + 1] == 0x41 && f[at + 2] == 0x35 && f[at + 4] == 0x21;
}

// Random files of many sizes, some built around real headers: a load or an
// extraction either leaves the image as it was or changes only what it may.
TEST_F(ToneFilesTest, RandomFilesNeverChangeMoreThanAllowed) {
  // A fixed seed makes a failing round come back the same on the next run.
  std::mt19937 rng(20240611);
  const Bytes header = {0xF0, 0x41, 0x35, 0x00, 0x21};
  const Bytes patchHeader = {0xF0, 0x41, 0x36, 0x00, 0x21};
  for (int round = 0; round < 600; round++) {
    // The first hundred rounds go through the sizes 0 to 99 one by one, so the limits at 59, 66
    // and 89 bytes are each hit exactly.
    size_t size = round < 100 ? size_t(round) : size_t(rng() % 300);
    Bytes file(size);
    // About a quarter of the bytes are forced into F0h to F7h, so false starts of a message are
    // frequent.
    for (uint8_t& b : file) b = uint8_t(rng() % 4 == 0 ? 0xF0 + rng() % 8 : rng());
    // The offset is at most size - 5, so the five bytes just fit.
    if (size >= 5 && rng() % 2) std::copy(header.begin(), header.end(), file.begin() + rng() % (size - 4));
    // 67 is where the second message of a current file starts; its five bytes need a size of 72.
    if (size >= 72 && rng() % 2) std::copy(patchHeader.begin(), patchHeader.end(), file.begin() + 67);
    std::string p = put("r.syx", file);

    Bytes cleared = clearedImage();
    bool current = rng() % 2;
    if (loadToneFile(p.c_str(), current)) {
      // Sysex data gives its first whole tone; other data is bare values.
      size_t from = 0;
      // Works out on its own where the values must have come from: 7 bytes after the first header
      // for sysex data, byte 7 for a current file, byte 0 for bare values.
      if (!current && size > 0 && file[0] == 0xF0) {
        size_t h = 0;
        while (h + 5 <= size && !isHeader(file, h)) h++;
        ASSERT_LE(h + 5, size);
        from = h + 7;
      } else if (current) {
        from = 7;
      }
      ASSERT_GE(file.size(), from + 59);
      for (int i = 0; i <= 58; i++) ASSERT_EQ(tone.image[i], file[from + i]);
      // Indexes 59 to 64 and 72 upward are in no file layout and stay zero whichever way the file
      // was read.
      for (int i = 59; i < 65; i++) ASSERT_EQ(tone.image[i], 0);
      for (int i = 72; i < toneRecordSize; i++) ASSERT_EQ(tone.image[i], 0);
      // For a current file the patch values come from the file itself, so they are compared only
      // for the others.
      if (!current) {
        for (int i = 65; i < 72; i++) ASSERT_EQ(tone.image[i], cleared[i]);
      }
    } else {
      ASSERT_EQ(currentImage(), cleared) << "size " << size;
    }

    // The load above may have changed the tone, so the extraction gets its own cleared start.
    cleared = clearedImage();
    if (extractToneFromDump(p.c_str())) {
      size_t h = 0;
      while (h + 5 <= size && !isHeader(file, h)) h++;
      // 7 header bytes and 59 values must fit after the first header. If they do not, a later
      // header has even less room, so looking at the first one is enough.
      ASSERT_LE(h + 66, size);
      for (int i = 0; i <= 58; i++) ASSERT_EQ(tone.image[i], file[h + 7 + i]);
      for (int i = 59; i < toneRecordSize; i++) ASSERT_EQ(tone.image[i], cleared[i]);
    } else {
      ASSERT_EQ(currentImage(), cleared) << "size " << size;
    }
  }
}

}  // namespace
