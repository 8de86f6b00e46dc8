// Copy, move, swap and rename on the bytes of bank files, as a table of cases over
// the factory bank, a cartridge image of it and a bank that lacks a slot: each
// changes the values of the slots it names and no other byte. Then writing a
// change of two files whole, with the first put back when the second cannot be
// written, and taking a change back only while the files hold what it wrote.
#include "editor/tone/bank_edit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "editor/tone/bank_change.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

Bytes factoryBank() {
  const char* fixtures = getenv("TIMBRIX_FIXTURES");
  return readBytes(std::string(fixtures ? fixtures : "tests/fixtures") + "/jx8p-factory-bank-1-32.syx");
}

Bytes valuesOf(const Bytes& bytes, int slot) {
  ToneBank bank;
  EXPECT_TRUE(parseToneBank(bytes.data(), bytes.size(), bank));
  if (!bank.tones[slot].filled) return Bytes();
  return Bytes(bank.tones[slot].values, bank.tones[slot].values + bankValueCount);
}

Bytes clearedValues() {
  uint8_t v[bankValueCount];
  clearedToneValues(v);
  return Bytes(v, v + bankValueCount);
}

enum Fixture { factory, cartridge, lacksD8 };

// The factory bank; its values as a cartridge image; or the bank without its
// last entry, so that slot D8 (31) is missing from the file.
Bytes fixture(Fixture f) {
  Bytes bank = factoryBank();
  if (f == lacksD8) bank.resize(31 * 78);
  if (f != cartridge) return bank;
  Bytes image(160, 0x00);
  for (int s = 0; s < 32; s++) {
    Bytes v(bank.begin() + s * 78 + 7, bank.begin() + s * 78 + 66);
    image.insert(image.end(), v.begin(), v.end());
  }
  return image;
}

// What a slot holds after the edit: the values the source file's slot n or the
// target file's slot n held before, the cleared tone, or the source's slot n
// under the name "RENAMED".
struct Expected {
  enum From { sourceSlot, targetSlot, cleared, renamed } from;
  int slot;
};

struct Case {
  const char* what;
  BankEdit edit;
  Fixture source, target;   // target unused when edit.sameFile
  BankEditOutcome outcome;
  std::map<int, Expected> sourceAfter, targetAfter;   // the slots that change
  long sourceGrows, targetGrows;                      // bytes added at the end
};

constexpr BankEditKind copy = bankEditCopy, move = bankEditMove, swap = bankEditSwap, rename = bankEditRename;
using E = Expected;

const Case cases[] = {
    {"copy A1 into B3 of the same bank", {copy, 0, 10, true, {}}, factory, factory, bankEditDone,
     {{10, {E::sourceSlot, 0}}}, {}, 0, 0},
    {"copy C2 into A1 of another bank", {copy, 17, 0, false, {}}, factory, factory, bankEditDone, {},
     {{0, {E::sourceSlot, 17}}}, 0, 0},
    {"copy from a cartridge image into a bank of messages", {copy, 5, 6, false, {}}, cartridge, factory,
     bankEditDone, {}, {{6, {E::sourceSlot, 5}}}, 0, 0},
    {"copy into the slot a bank lacks adds its entry at the end", {copy, 2, 31, false, {}}, factory, lacksD8,
     bankEditDone, {}, {{31, {E::sourceSlot, 2}}}, 0, 78},
    {"move within a bank clears the source", {move, 3, 20, true, {}}, factory, factory, bankEditDone,
     {{3, {E::cleared, 0}}, {20, {E::sourceSlot, 3}}}, {}, 0, 0},
    {"move into a cartridge image", {move, 8, 9, false, {}}, factory, cartridge, bankEditDone,
     {{8, {E::cleared, 0}}}, {{9, {E::sourceSlot, 8}}}, 0, 0},
    {"move within a bank into the slot it lacks", {move, 0, 31, true, {}}, lacksD8, lacksD8, bankEditDone,
     {{0, {E::cleared, 0}}, {31, {E::sourceSlot, 0}}}, {}, 78, 0},
    {"swap two slots of a bank", {swap, 1, 30, true, {}}, factory, factory, bankEditDone,
     {{1, {E::sourceSlot, 30}}, {30, {E::sourceSlot, 1}}}, {}, 0, 0},
    {"swap between a cartridge image and a bank", {swap, 12, 4, false, {}}, cartridge, factory, bankEditDone,
     {{12, {E::targetSlot, 4}}}, {{4, {E::sourceSlot, 12}}}, 0, 0},
    {"swap with the slot a bank lacks clears the source", {swap, 7, 31, false, {}}, factory, lacksD8, bankEditDone,
     {{7, {E::cleared, 0}}}, {{31, {E::sourceSlot, 7}}}, 0, 78},
    {"rename changes the ten name bytes", {rename, 14, 0, true, {'R', 'E', 'N', 'A', 'M', 'E', 'D', ' ', ' ', ' '}},
     factory, factory, bankEditDone, {{14, {E::renamed, 14}}}, {}, 0, 0},
    {"rename in a cartridge image", {rename, 0, 0, true, {'R', 'E', 'N', 'A', 'M', 'E', 'D', ' ', ' ', ' '}},
     cartridge, cartridge, bankEditDone, {{0, {E::renamed, 0}}}, {}, 0, 0},
    {"a slot the bank lacks is no source", {copy, 31, 0, false, {}}, lacksD8, factory, bankEditEmptySource, {}, {},
     0, 0},
    {"a slot into itself is refused", {move, 9, 9, true, {}}, factory, factory, bankEditSameSlot, {}, {}, 0, 0},
    {"a slot into itself in another file is a copy", {copy, 9, 9, false, {}}, factory, cartridge, bankEditDone, {},
     {{9, {E::sourceSlot, 9}}}, 0, 0},
};

Bytes expectedValues(const Expected& e, const Bytes& source, const Bytes& target) {
  switch (e.from) {
    case Expected::sourceSlot: return valuesOf(source, e.slot);
    case Expected::targetSlot: return valuesOf(target, e.slot);
    case Expected::cleared: return clearedValues();
    case Expected::renamed: {
      Bytes v = valuesOf(source, e.slot);
      memcpy(v.data(), "RENAMED   ", 10);
      return v;
    }
  }
  return Bytes();
}

// The file after holds the changed slots' values, every other slot as before, and
// apart from those values and the bytes it grew by, the bytes it held.
void expectFile(const char* what, const char* which, const Bytes& before, const Bytes& after,
                const std::map<int, Expected>& changed, long grows, const Bytes& source, const Bytes& target) {
  SCOPED_TRACE(std::string(what) + ", " + which);
  ASSERT_EQ(long(after.size()), long(before.size()) + grows);
  ToneBank was, now;
  ASSERT_TRUE(parseToneBank(before.data(), before.size(), was));
  ASSERT_TRUE(parseToneBank(after.data(), after.size(), now));
  std::vector<bool> mayDiffer(before.size(), false);
  for (int s = 0; s < bankToneCount; s++) {
    auto c = changed.find(s);
    Bytes wanted = c == changed.end() ? valuesOf(before, s) : expectedValues(c->second, source, target);
    EXPECT_EQ(valuesOf(after, s), wanted) << "slot " << s;
    if (c != changed.end() && was.tones[s].valuesOffset >= 0)
      for (long i = 0; i < bankValueCount; i++) mayDiffer[size_t(was.tones[s].valuesOffset + i)] = true;
  }
  for (size_t i = 0; i < before.size(); i++) {
    if (!mayDiffer[i]) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
}

TEST(BankEdit, EachEditChangesOnlyTheSlotsItNames) {
  for (const Case& c : cases) {
    Bytes source = fixture(c.source), target = c.edit.sameFile ? Bytes() : fixture(c.target);
    Bytes from = source, to = target;
    EXPECT_EQ(applyBankEdit(c.edit, from, to), c.outcome) << c.what;
    if (c.outcome != bankEditDone) {
      EXPECT_EQ(from, source) << c.what;
      EXPECT_EQ(to, target) << c.what;
      continue;
    }
    expectFile(c.what, "source", source, from, c.sourceAfter, c.sourceGrows, source, target);
    if (!c.edit.sameFile) expectFile(c.what, "target", target, to, c.targetAfter, c.targetGrows, source, target);
  }
}

TEST(BankEdit, NoBankIsRefusedAndLeftAsItIs) {
  Bytes bank = fixture(factory), oneTone(bank.begin(), bank.begin() + 67);
  Bytes from = oneTone, to = bank;
  EXPECT_EQ(applyBankEdit({copy, 0, 1, false, {}}, from, to), bankEditNoBank);
  from = bank;
  to = oneTone;
  EXPECT_EQ(applyBankEdit({copy, 0, 1, false, {}}, from, to), bankEditNoBank);
  EXPECT_EQ(from, bank);
  EXPECT_EQ(to, oneTone);
}

class BankChangeFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char templ[] = "/tmp/timbrix-bank-edit-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  void addFile(BankChange& change, const std::string& path, const Bytes& before, const Bytes& after) {
    BankFileBytes& f = change.files[change.fileCount++];
    snprintf(f.path, sizeof f.path, "%s", path.c_str());
    f.before = before;
    f.after = after;
  }
};

TEST_F(BankChangeFiles, WritesBothFilesAndTakesThemBackWhole) {
  Bytes a = fixture(factory), b = fixture(cartridge);
  Bytes a2 = a, b2 = b;
  ASSERT_EQ(applyBankEdit({swap, 0, 31, false, {}}, a2, b2), bankEditDone);
  writeBytes(dir + "/A.syx", a);
  writeBytes(dir + "/B.syx", b);
  BankChange change{};
  addFile(change, dir + "/B.syx", b, b2);
  addFile(change, dir + "/A.syx", a, a2);
  EXPECT_EQ(writeBankChange(change, false).outcome, bankWritten);
  EXPECT_EQ(readBytes(dir + "/A.syx"), a2);
  EXPECT_EQ(readBytes(dir + "/B.syx"), b2);
  EXPECT_EQ(writeBankChange(change, true).outcome, bankWritten);
  EXPECT_EQ(readBytes(dir + "/A.syx"), a);
  EXPECT_EQ(readBytes(dir + "/B.syx"), b);
  EXPECT_EQ(writeBankChange(change, false).outcome, bankWritten);   // and brought back again
  EXPECT_EQ(readBytes(dir + "/A.syx"), a2);
}

TEST_F(BankChangeFiles, AFileThatNoLongerHoldsItsBytesStopsTheChangeAndTheFirstIsPutBack) {
  Bytes a = fixture(factory), a2 = a;
  Bytes dummy;
  ASSERT_EQ(applyBankEdit({move, 0, 1, true, {}}, a2, dummy), bankEditDone);
  writeBytes(dir + "/A.syx", a);
  ASSERT_EQ(system(("mkdir '" + dir + "/DIR.syx'").c_str()), 0);   // a folder holds no bank bytes
  BankChange change{};
  addFile(change, dir + "/A.syx", a, a2);
  addFile(change, dir + "/DIR.syx", a, a2);
  BankWriteResult r = writeBankChange(change, false);
  EXPECT_EQ(r.outcome, bankFileChanged);
  EXPECT_EQ(r.file, 1);
  EXPECT_EQ(readBytes(dir + "/A.syx"), a);
}

TEST_F(BankChangeFiles, AWriteThatFailsIsNamedWithItsReasonAndTheFirstFileIsPutBack) {
  Bytes a = fixture(cartridge), b = fixture(factory), a2 = a, b2 = b;
  ASSERT_EQ(applyBankEdit({move, 0, 1, false, {}}, a2, b2), bankEditDone);
  writeBytes(dir + "/A.syx", a);
  writeBytes(dir + "/B.syx", b);
  BankChange change{};
  addFile(change, dir + "/A.syx", a, a2);
  addFile(change, dir + "/B.syx", b, b2);
  // Files may grow to 2100 bytes: the 2048-byte image is written, the 2496 bytes
  // of the messages are not ("File too large"), whoever runs the test.
  rlimit kept;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  rlimit small = kept;
  small.rlim_cur = 2100;
  sighandler_t keptSignal = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  BankWriteResult r = writeBankChange(change, false);
  setrlimit(RLIMIT_FSIZE, &kept);
  signal(SIGXFSZ, keptSignal);
  EXPECT_EQ(r.outcome, bankWriteFailed);
  EXPECT_EQ(r.file, 1);
  EXPECT_STRNE(r.reason, "");
  EXPECT_EQ(readBytes(dir + "/A.syx"), a);
  EXPECT_EQ(readBytes(dir + "/B.syx"), b);
}

TEST_F(BankChangeFiles, ATakeBackIsRefusedWhenAFileChangedSince) {
  Bytes a = fixture(factory), a2 = a, dummy;
  ASSERT_EQ(applyBankEdit({rename, 3, 0, true, {'X', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}}, a2, dummy),
            bankEditDone);
  writeBytes(dir + "/A.syx", a);
  BankChange change{};
  addFile(change, dir + "/A.syx", a, a2);
  ASSERT_EQ(writeBankChange(change, false).outcome, bankWritten);
  Bytes other = fixture(cartridge);   // another program wrote the file meanwhile
  writeBytes(dir + "/A.syx", other);
  EXPECT_EQ(writeBankChange(change, true).outcome, bankFileChanged);
  EXPECT_EQ(readBytes(dir + "/A.syx"), other);
}

}  // namespace
