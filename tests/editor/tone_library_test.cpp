// The library's index of a folder: every tone of its banks and tone files read as
// loading reads them, the same tones found across files and bank slots, the order
// by name and the search.
#include "editor/tone/tone_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes factoryBank() {
  const char* fixtures = getenv("TIMBRIX_FIXTURES");
  std::ifstream in(std::string(fixtures ? fixtures : "tests/fixtures") + "/jx8p-factory-bank-1-32.syx",
                   std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes toneOf(const Bytes& bank, int slot) { return Bytes(bank.begin() + slot * 78, bank.begin() + slot * 78 + 67); }

Bytes wholeTone(const std::string& name, int seed) {
  Bytes b = {0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01};
  for (int i = 0; i < 10; i++) b.push_back(uint8_t(i < int(name.size()) ? name[i] : ' '));
  for (int i = 10; i < 59; i++) b.push_back(uint8_t((seed * 7 + i) & 0x7F));
  b.push_back(0xF7);
  return b;
}

// The 89-byte layout around a whole tone: its patch settings after it.
Bytes currentFile(const Bytes& whole) {
  Bytes b = whole;
  Bytes patch = {0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0, 96, 1, 2, 2, 0, 3, 0, 4, 0, 5, 0, 6, 64, 0xF7};
  b.insert(b.end(), patch.begin(), patch.end());
  return b;
}

class ToneLibraryFolder : public ::testing::Test {
 protected:
  std::string dir;
  ToneLibrary library;
  void SetUp() override {
    char templ[] = "/tmp/timbrix-library-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = std::string(templ) + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void put(const char* file, const Bytes& bytes) {
    std::ofstream(dir + file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  void build() { buildToneLibrary(library, dir.c_str(), "*.syx"); }
  // "FILE" or "FILE slot" of tone t.
  std::string place(int t) const {
    const LibraryTone& tone = library.tones[size_t(t)];
    std::string p = library.files[size_t(tone.file)].name;
    return tone.slot == libraryNoSlot ? p : p + " " + std::to_string(tone.slot);
  }
  int find(const std::string& where) const {
    for (size_t t = 0; t < library.tones.size(); t++)
      if (place(int(t)) == where) return int(t);
    return -1;
  }
  std::vector<std::string> places(const std::vector<int>& tones) const {
    std::vector<std::string> out;
    for (int t : tones) out.push_back(place(t));
    return out;
  }
};

TEST_F(ToneLibraryFolder, EveryToneOfEveryFileAndBankAsLoadingReadsIt) {
  Bytes factory = factoryBank();
  put("FACTORY.syx", factory);
  put("ONE.syx", wholeTone("SINGLE", 1));
  put("MINE.syx", currentFile(wholeTone("MINE", 2)));
  // Bare values first, then a whole-tone message: loading takes the bare tone.
  Bytes bare = wholeTone("BARE TONE", 3);
  Bytes twoTones(bare.begin() + 7, bare.begin() + 66);
  Bytes hidden = wholeTone("HIDDENNAME", 4);
  twoTones.insert(twoTones.end(), hidden.begin(), hidden.end());
  put("BARE.syx", twoTones);
  // A dump whose first whole-tone message lies beyond 1 MiB of other sysex data:
  // loading reads that far, so the library does too.
  Bytes deep = {0xF0, 0x7D};
  deep.resize(deep.size() + (size_t(1) << 20) + 1000, 0x00);
  deep.push_back(0xF7);
  Bytes deepTone = wholeTone("DEEP TONE", 6);
  deep.insert(deep.end(), deepTone.begin(), deepTone.end());
  put("DEEP.syx", deep);
  put("JUNK.syx", Bytes(20, 0x11));            // no tone: not in the library
  put("NOTES.txt", wholeTone("NOT LISTED", 5));   // not a tone file's name
  build();

  ASSERT_EQ(5u, library.files.size());
  EXPECT_EQ(32u + 4u, library.tones.size());
  const int bareTone = find("BARE.syx");
  ASSERT_GE(bareTone, 0);
  EXPECT_STREQ("BARE TONE", library.tones[size_t(bareTone)].name);
  // Each tone is the one loading the file takes.
  for (const char* file : {"ONE.syx", "MINE.syx", "BARE.syx", "DEEP.syx"}) {
    const int t = find(file);
    ASSERT_GE(t, 0) << file;
    const LibraryFile& f = library.files[size_t(library.tones[size_t(t)].file)];
    ASSERT_TRUE(loadToneFile((dir + file).c_str(), f.current)) << file;
    EXPECT_EQ(0, memcmp(tone.image, library.tones[size_t(t)].values, 59)) << file;
    EXPECT_EQ(std::string(file) == "MINE.syx", f.current) << file;
    EXPECT_FALSE(f.isBank) << file;
  }
  for (int s = 0; s < 32; s++) {
    const int t = find("FACTORY.syx " + std::to_string(s));
    ASSERT_GE(t, 0) << s;
    EXPECT_EQ(0, memcmp(factory.data() + s * 78 + 7, library.tones[size_t(t)].values, 59)) << s;
  }
}

TEST_F(ToneLibraryFolder, TheSameToneInFilesAndBankSlots) {
  Bytes factory = factoryBank();
  put("FACTORY.syx", factory);
  put("PIANO1.syx", toneOf(factory, 0));                  // the factory's A1 as a single tone
  put("ORGAN.syx", currentFile(toneOf(factory, 9)));      // B2 in this editor's layout, with patch settings
  Bytes second = factory;
  second[5 * 78 + 20] ^= 1;                               // A6 differs by one value, the rest are copies
  put("COPY.syx", second);
  put("RENAMED.syx", [&] {                                // A3 under another name: another tone
    Bytes b = toneOf(factory, 2);
    b[8] = 'X';
    return b;
  }());
  build();

  const int piano = find("PIANO1.syx");
  ASSERT_GE(piano, 0);
  EXPECT_EQ(2, sameToneCount(library, piano));
  EXPECT_EQ("COPY.syx 0", place(firstSameTone(library, piano)));
  const int organ = find("ORGAN.syx");
  EXPECT_EQ(2, sameToneCount(library, organ));
  EXPECT_EQ(library.tones[size_t(organ)].group, library.tones[size_t(find("FACTORY.syx 9"))].group);
  EXPECT_EQ(0, sameToneCount(library, find("FACTORY.syx 5")));
  EXPECT_EQ(0, sameToneCount(library, find("COPY.syx 5")));
  EXPECT_EQ(0, sameToneCount(library, find("RENAMED.syx")));
  EXPECT_EQ(1, sameToneCount(library, find("FACTORY.syx 2")));
  EXPECT_EQ(-1, firstSameTone(library, find("RENAMED.syx")));
  // Every tone is in exactly one group, and the groups' sizes add up.
  EXPECT_EQ(library.tones.size(), library.groupMembers.size());
  EXPECT_EQ(int(library.tones.size()), library.groupStart.back());
}

TEST_F(ToneLibraryFolder, ByNameAndTheSearch) {
  Bytes factory = factoryBank();
  put("FACTORY.syx", Bytes(factory.begin(), factory.begin() + 78 * 3));   // PIANO 1, 2, 3
  put("B.syx", wholeTone("piano 1", 6));
  put("A.syx", wholeTone("PIANO 1", 7));
  put("NONAME.syx", wholeTone("", 8));
  put("ORGAN.syx", wholeTone("ORGAN", 9));
  build();
  std::vector<int> order, found;
  orderByName(library, order);
  EXPECT_EQ(std::vector<std::string>({"ORGAN.syx", "A.syx", "FACTORY.syx 0", "FACTORY.syx 1", "FACTORY.syx 2",
                                      "B.syx", "NONAME.syx"}),
            places(order))
      << "names as bytes, a tone without a name last, equal names by file";
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"PIANO", {"A.syx", "FACTORY.syx 0", "FACTORY.syx 1", "FACTORY.syx 2", "B.syx"}},
      {"pIaNo 1", {"A.syx", "FACTORY.syx 0", "B.syx"}},
      {"O 3", {"FACTORY.syx 2"}},
      {"RG", {"ORGAN.syx"}},
      {"ORGANS", {}},
      {"", {"ORGAN.syx", "A.syx", "FACTORY.syx 0", "FACTORY.syx 1", "FACTORY.syx 2", "B.syx", "NONAME.syx"}},
  };
  for (const Case& c : cases) {
    searchByName(library, order, c.text, found);
    EXPECT_EQ(c.found, places(found)) << '"' << c.text << '"';
  }
}

TEST_F(ToneLibraryFolder, AnEmptyOrMissingFolderHoldsNothing) {
  build();
  EXPECT_TRUE(library.tones.empty());
  buildToneLibrary(library, (dir + "NOWHERE/").c_str(), "*.syx");
  EXPECT_TRUE(library.files.empty());
  EXPECT_TRUE(library.tones.empty());
}

}  // namespace
