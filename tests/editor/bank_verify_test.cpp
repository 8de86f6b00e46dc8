// Verifying a restore: the factory bank against streams of what a synthesizer sends
// while its tone buttons are pressed (a program change naming the slot, then the
// tone), some of them with a tone changed, a slot missing or a slot sent twice.
#include "editor/tone/bank_verify.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

ToneBank factoryBank() {
  const char* fixtures = getenv("TIMBRIX_FIXTURES");
  std::ifstream in(std::string(fixtures ? fixtures : "tests/fixtures") + "/jx8p-factory-bank-1-32.syx",
                   std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ToneBank bank{};
  EXPECT_TRUE(parseToneBank(bytes.data(), bytes.size(), bank));
  return bank;
}

// One tone button pressed: slot's tone as the synthesizer holds it, its value
// number changed stepped up by one (-1: none changed), after a program change
// naming the slot unless there is none.
struct Press {
  int slot;
  int changed = -1;
  bool programChange = true;
};

Bytes pressed(const ToneBank& bank, const Press& p) {
  Bytes out;
  if (p.programChange) out = {0xC0, uint8_t(p.slot)};
  uint8_t values[bankValueCount];
  memcpy(values, bank.tones[p.slot].values, bankValueCount);
  if (p.changed >= 0) values[p.changed] = uint8_t((values[p.changed] + 1) & 0x7F);
  uint8_t entry[bankEntrySize];
  bankEntryMessages(values, p.slot, 0, entry);
  out.insert(out.end(), entry, entry + wholeToneMessageSize);
  out.push_back(0xFE);   // active sensing between buttons changes nothing
  return out;
}

// Every slot once, in a shuffled order (5 and 32 share no factor), with the
// changes given for some slots.
std::vector<Press> everySlot(std::vector<Press> changes = {}) {
  std::vector<Press> presses;
  for (int i = 0; i < bankToneCount; i++) {
    Press p{(i * 5 + 3) % bankToneCount};
    for (const Press& c : changes)
      if (c.slot == p.slot) p = c;
    presses.push_back(p);
  }
  return presses;
}

std::vector<Press> then(std::vector<Press> a, const std::vector<Press>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct VerifyCase {
  const char* what;
  std::vector<Press> presses;
  int emptyBankSlot;   // a slot the bank holds no tone in, -1 for none
  int compared;
  int differ;
  bool verified;
  const char* outcome;
};

TEST(BankVerify, EachSlotReadBackIsComparedWithTheBanksTone) {
  const ToneBank factory = factoryBank();
  std::vector<Press> inOrderWithoutSlots;
  for (int s = 0; s < bankToneCount; s++) inOrderWithoutSlots.push_back({s, -1, false});
  std::vector<Press> tenDiffer;
  for (int s = 2; s < 32; s += 3) tenDiffer.push_back({s, 20});
  const VerifyCase cases[] = {
      {"all 32 as restored", everySlot(), -1, 32, 0, true, "Restore verified: all 32 tones match."},
      {"a letter of B3's name", everySlot({{10, 3}}), -1, 32, 1, false, "Not verified: 1 of 32 tones differs: B3."},
      {"D8's last value", everySlot({{31, 58}}), -1, 32, 1, false, "Not verified: 1 of 32 tones differs: D8."},
      {"A1 and C4", everySlot({{0, 11}, {19, 40}}), -1, 32, 2, false, "Not verified: 2 of 32 tones differ: A1 C4."},
      {"ten slots, eight named", everySlot(tenDiffer), -1, 32, 10, false,
       "Not verified: 10 of 32 tones differ: A3 A6 B1 B4 B7 C2 C5 C8 and 2 more."},
      {"a slot the bank lacks", everySlot(), 4, 32, 1, false, "Not verified: 1 of 32 tones differs: A5."},
      {"a slot changed, then pressed again as restored", then(everySlot({{7, 30}}), {{7}}), -1, 32, 0, true,
       "Restore verified: all 32 tones match."},
      {"five of 32", {{0}, {1}, {2}, {12}, {30}}, -1, 5, 0, false,
       "Not verified: only 5 of 32 tones compared, none differs."},
      {"five of 32, one changed", {{0}, {1, 5}, {2}, {12}, {30}}, -1, 5, 1, false,
       "Not verified: only 5 of 32 tones compared, 1 differs: A2."},
      {"a slot sent twice is one slot", {{3}, {3}}, -1, 1, 0, false,
       "Not verified: only 1 of 32 tones compared, none differs."},
      {"no program changes: slots in turn", inOrderWithoutSlots, -1, 32, 0, true,
       "Restore verified: all 32 tones match."},
      {"nothing", {}, -1, 0, 0, false, "Nothing read back: the restore is not verified."},
  };
  for (const VerifyCase& c : cases) {
    ToneBank bank = factory;
    if (c.emptyBankSlot >= 0) bank.tones[c.emptyBankSlot].filled = 0;
    static BankVerify v;
    startVerify(v);
    for (const Press& p : c.presses)
      for (uint8_t b : pressed(factory, p)) verifyByte(v, bank, b);
    EXPECT_EQ(v.comparedCount, c.compared) << c.what;
    EXPECT_EQ(v.differCount, c.differ) << c.what;
    EXPECT_EQ(restoreVerified(v), c.verified) << c.what;
    char text[200];
    describeVerify(v, text, sizeof text);
    EXPECT_STREQ(text, c.outcome) << c.what;
  }
}

}  // namespace
