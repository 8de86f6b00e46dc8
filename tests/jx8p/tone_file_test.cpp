// The tone file: the 89-byte layout written byte for byte and read back, foreign
// data read as loading takes it, and files that hold no tone refused.
#include "jx8p/tone_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The name must have at least ten characters, since the first ten values are read from it without
// looking for its end; shorter names are padded with spaces. The other 49 values follow from the
// seed and stay at 7F or below.
Bytes named(const char* name, int seed) {
  Bytes v(59);
  for (int i = 0; i < 59; i++) v[size_t(i)] = uint8_t(i < 10 ? name[i] : (seed + i) & 0x7F);
  return v;
}

Bytes wholeTone(const Bytes& values) {
  Bytes b = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  b.insert(b.end(), values.begin(), values.end());
  b.push_back(0xF7);
  return b;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// Takes the ten name values as they are, padding included, so the expected names keep their
// spaces.
std::string nameOf(const jx8p::FileTone& t) { return std::string(t.values, t.values + 10); }

}  // namespace

TEST(Jx8pToneFile, CurrentLayoutWrittenAndReadBack) {
  Bytes values = named("PIANO 1   ", 3);
  values[30] = 0x85;   // written as 7F
  // The third value is above 7F too, to show that patch values are limited in the same way as tone
  // values.
  const uint8_t patch[7] = {96, 1, 0x90, 2, 3, 4, 64};
  Bytes written(89);
  jx8p::writeToneFile(values.data(), patch, 0x05, written.data());
  Bytes sendable = values;
  sendable[30] = 0x7F;
  Bytes expected = {0xF0, 0x41, 0x35, 0x05, 0x21, 0x20, 0x01};
  expected.insert(expected.end(), sendable.begin(), sendable.end());
  // The leading F7 closes the tone message at byte 66. The patch message follows at 67 with 7
  // header bytes, seven pairs of index and value, and its end byte: 22 bytes, which makes 89.
  Bytes patchMessage = {0xF7, 0xF0, 0x41, 0x36, 0x05, 0x21, 0x30, 0x01, 0x00, 96, 0x01, 1,    0x02,
                        0x7F, 0x03, 2,    0x04, 3,    0x05, 4,    0x06, 64,   0xF7};
  expected.insert(expected.end(), patchMessage.begin(), patchMessage.end());
  ASSERT_EQ(expected, written);

  jx8p::FileTone t;
  // The flag says that the data has the current layout; with false the same function searches
  // foreign data instead.
  ASSERT_TRUE(jx8p::readToneFile(written.data(), written.size(), true, t));
  EXPECT_TRUE(t.hasPatch);
  // The limit was applied on writing, so what comes back is the sendable copy and not the original
  // values.
  EXPECT_EQ(0, memcmp(t.values, sendable.data(), 59));
  EXPECT_EQ((Bytes{96, 1, 0x7F, 2, 3, 4, 64}), Bytes(t.patch, t.patch + 7));
  EXPECT_TRUE(jx8p::isCurrentToneFile(89));
  EXPECT_FALSE(jx8p::isCurrentToneFile(88));
}

TEST(Jx8pToneFile, ForeignDataAsLoadingTakesIt) {
  // Its first byte is a letter and not F0, so the data is taken as plain values from the start,
  // even when a whole tone follows.
  Bytes bare = named("BARE TONE ", 1);
  Bytes hidden = wholeTone(named("HIDDENNAME", 2));
  struct {
    const char* what;
    Bytes bytes;
    std::string name;
  } cases[] = {
      {"bare values", bare, "BARE TONE "},
      {"bare values, then a whole tone", joined({bare, hidden}), "BARE TONE "},
      {"a whole tone", hidden, "HIDDENNAME"},
      {"the first whole tone after other sysex", joined({{0xF0, 0x43, 0x00, 0xF7}, hidden, wholeTone(bare)}), "HIDDENNAME"},
      {"a whole tone without its end byte", Bytes(hidden.begin(), hidden.end() - 1), "HIDDENNAME"},
  };
  for (const auto& c : cases) {
    jx8p::FileTone t;
    ASSERT_TRUE(jx8p::readToneFile(c.bytes.data(), c.bytes.size(), false, t)) << c.what;
    // Foreign data brings no patch, and the flag must say so, because t.patch then holds nothing
    // from the file.
    EXPECT_FALSE(t.hasPatch) << c.what;
    EXPECT_EQ(c.name, nameOf(t)) << c.what;
  }
}

TEST(Jx8pToneFile, FilesThatHoldNoTone) {
  Bytes whole = wholeTone(named("SOME TONE ", 4));
  Bytes current(89);
  const uint8_t patch[7] = {96, 0, 0, 0, 0, 0, 64};
  jx8p::writeToneFile(named("SOME TONE ", 4).data(), patch, 0x00, current.data());
  Bytes wrongPatchHeader = current;
  // Byte 67 begins the second message, and two further on is its operation byte, 36 in a valid
  // file.
  wrongPatchHeader[67 + 2] = 0x35;
  Bytes wrongToneHeader = current;
  // The maker byte of the first message.
  wrongToneHeader[1] = 0x42;
  struct {
    const char* what;
    Bytes bytes;
    // Passed on as the layout flag: damaged current files must be refused, although the first case
    // still contains a complete whole tone that the foreign search would look for.
    bool current;
  } cases[] = {
      {"current without its patch header", wrongPatchHeader, true},
      {"current without its tone header", wrongToneHeader, true},
      {"current cut short", Bytes(current.begin(), current.end() - 1), true},
      {"58 bare values", Bytes(58, 0x20), false},
      {"sysex without a whole tone", Bytes(70, 0xF0), false},
      {"a whole tone with 58 values", Bytes(whole.begin(), whole.begin() + 65), false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) {
    jx8p::FileTone t;
    EXPECT_FALSE(jx8p::readToneFile(c.bytes.data(), c.bytes.size(), c.current, t)) << c.what;
  }
}

TEST(Jx8pToneFile, DumpGivesItsFirstWholeTone) {
  Bytes first = named("FIRST     ", 1);
  // Two bytes of program change come first, so the whole tone is found at offset 2 and not at the
  // start.
  Bytes dump = joined({{0xC0, 0x03}, wholeTone(first), wholeTone(named("SECOND    ", 2))});
  uint8_t values[59];
  ASSERT_TRUE(jx8p::readDumpTone(dump.data(), dump.size(), values));
  EXPECT_EQ(first, Bytes(values, values + 59));
  EXPECT_EQ(2, jx8p::findWholeTone(dump.data(), dump.size()));
  EXPECT_FALSE(jx8p::readDumpTone(first.data(), first.size(), values)) << "bare values are no dump";
  // 65 bytes after the offset are 7 of header and 58 values, one too few. The end byte would not
  // be missed, but a value is.
  EXPECT_FALSE(jx8p::readDumpTone(dump.data(), 2 + 65, values)) << "58 values";
}
