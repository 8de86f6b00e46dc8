// Banks: the factory bank and a cartridge image made from it, damaged banks,
// writing one slot, new banks, the restore layout and capturing from a stream.
#include "editor/tone/tone_bank.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/tone/bank_capture.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes factoryBank() {
  const char* fixtures = getenv("TIMBRIX_FIXTURES");
  return readBytes(std::string(fixtures ? fixtures : "tests/fixtures") + "/jx8p-factory-bank-1-32.syx");
}

// The factory bank's entries: 67-byte whole tone and 11-byte tone number each.
Bytes entry(const Bytes& bank, int slot) { return Bytes(bank.begin() + slot * 78, bank.begin() + slot * 78 + 78); }
Bytes toneOf(const Bytes& bank, int slot) { return Bytes(bank.begin() + slot * 78, bank.begin() + slot * 78 + 67); }
Bytes valuesOf(const Bytes& bank, int slot) {
  return Bytes(bank.begin() + slot * 78 + 7, bank.begin() + slot * 78 + 66);
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes cartridgeFrom(const Bytes& bank) {
  Bytes image(160, 0x00);
  for (int s = 0; s < 32; s++) {
    Bytes v = valuesOf(bank, s);
    image.insert(image.end(), v.begin(), v.end());
  }
  return image;
}

std::string name(const ToneBank& bank, int slot) {
  char text[16];
  bankToneName(bank, slot, text, sizeof text);
  return text;
}

std::string damage(const ToneBank& bank) {
  char text[256];
  describeBankDamage(bank, text, sizeof text);
  return text;
}

ToneBank parsed(const Bytes& bytes) {
  ToneBank bank;
  EXPECT_TRUE(parseToneBank(bytes.data(), bytes.size(), bank));
  return bank;
}

Bytes valuesIn(const ToneBank& bank, int slot) {
  return Bytes(bank.tones[slot].values, bank.tones[slot].values + bankValueCount);
}

class ToneBankFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char templ[] = "/tmp/timbrix-bank-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string put(const char* file, const Bytes& bytes) {
    std::string p = dir + "/" + file;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return p;
  }
};

TEST(ToneBank, FactoryBankHoldsItsNamesInOrderAndRestoresAsItStands) {
  Bytes factory = factoryBank();
  ASSERT_EQ(factory.size(), 32u * 78u);
  ToneBank bank = parsed(factory);
  EXPECT_EQ(name(bank, 0), "PIANO 1");
  EXPECT_EQ(name(bank, 1), "PIANO 2");
  for (int s = 0; s < 32; s++) {
    EXPECT_EQ(valuesIn(bank, s), valuesOf(factory, s)) << "slot " << s;
    std::string stored(factory.begin() + s * 78 + 7, factory.begin() + s * 78 + 17);
    EXPECT_EQ(name(bank, s), stored.substr(stored.find_first_not_of(' '), stored.find_last_not_of(' ') -
                                                                             stored.find_first_not_of(' ') + 1))
        << "slot " << s;
  }
  EXPECT_EQ(damage(bank), "");
  EXPECT_EQ(bankMessagesBytes(bank, 0x00), factory);
}

TEST(ToneBank, CartridgeImageFromTheFactoryValuesGivesTheSameTones) {
  Bytes factory = factoryBank();
  Bytes image = cartridgeFrom(factory);
  ASSERT_EQ(image.size(), 2048u);
  ToneBank cartridge = parsed(image);
  ToneBank messages = parsed(factory);
  EXPECT_EQ(cartridge.layout, bankLayoutCartridge);
  for (int s = 0; s < 32; s++) {
    EXPECT_EQ(name(cartridge, s), name(messages, s));
    EXPECT_EQ(valuesIn(cartridge, s), valuesOf(factory, s));
  }
  EXPECT_EQ(damage(cartridge), "");
  // A 2048-byte file of messages is read as messages, not as an image.
  Bytes messages2048 = Bytes(factory.begin(), factory.begin() + 2048);
  EXPECT_EQ(parsed(messages2048).layout, bankLayoutMessages);
}

TEST(ToneBank, WhatIsAndIsNotABank) {
  Bytes factory = factoryBank();
  Bytes one = toneOf(factory, 0);
  Bytes two = cat({toneOf(factory, 0), toneOf(factory, 1)});
  Bytes toneAndPatch = cat({one, Bytes{0xF0, 0x41, 0x36, 0x00, 0x21, 0x30, 0x01, 0x00, 0x60, 0xF7}});
  EXPECT_FALSE(isToneBank(one.data(), one.size()));
  EXPECT_FALSE(isToneBank(toneAndPatch.data(), toneAndPatch.size()));
  EXPECT_TRUE(isToneBank(two.data(), two.size()));
  Bytes twoThousand(2048, 0x10);
  EXPECT_TRUE(isToneBank(twoThousand.data(), twoThousand.size()));
  twoThousand[0] = 0xF0;   // starts as a message: not an image
  EXPECT_FALSE(isToneBank(twoThousand.data(), twoThousand.size()));
}

// Damaged banks: what is sound is read, and the message says what is not.
TEST(ToneBank, DamagedBanksGiveTheirSoundTonesAndSayWhatIsWrong) {
  Bytes factory = factoryBank();
  std::vector<int> all(32);
  for (int s = 0; s < 32; s++) all[size_t(s)] = s;

  // Tone 10 cut short after 30 of its bytes; tone 11 follows at once.
  Bytes cut;
  for (int s = 0; s < 32; s++) {
    Bytes e = entry(factory, s);
    if (s == 10) e.resize(30);
    cut.insert(cut.end(), e.begin(), e.end());
  }
  // A 33rd tone after the 32 numbered ones, once numbered (slot 4 again) and once not.
  Bytes extraNumbered = cat({factory, entry(factory, 4)});
  Bytes extraBare = cat({factory, toneOf(factory, 4)});
  // Entries shuffled: tone-number messages out of order.
  std::vector<int> order = all;
  std::shuffle(order.begin(), order.end(), std::mt19937(19));
  Bytes shuffled;
  for (int s : order) shuffled = cat({shuffled, entry(factory, s)});
  // Tone numbers missing after tones 5 and 20.
  Bytes missing;
  for (int s = 0; s < 32; s++) missing = cat({missing, (s == 5 || s == 20) ? toneOf(factory, s) : entry(factory, s)});
  // Slot 1 named again after slot 3; the 32 and slots 8, 9, 10 again, 20 twice again;
  // the 32 and the neighbours 7 and 8 again.
  Bytes firstTwice = cat({entry(factory, 0), entry(factory, 1), entry(factory, 2), entry(factory, 0)});
  Bytes runsTwice = cat({factory, entry(factory, 8), entry(factory, 9), entry(factory, 10), entry(factory, 20),
                         entry(factory, 20)});
  Bytes neighboursTwice = cat({factory, entry(factory, 7), entry(factory, 8)});
  std::vector<int> fromFourth;
  for (int s = 3; s < 32; s++) fromFourth.push_back(s);

  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<int> empty;   // slots left empty
    std::string text;
  } cases[] = {
      {"cut", cut, {10}, "1 tone cut short, 1 slot empty"},
      {"33 numbered", extraNumbered, {}, "slot A5 named twice (the later tone left out)"},
      {"slot 1 twice", firstTwice, fromFourth, "slot A1 named twice (the later tone left out), 29 slots empty"},
      {"runs twice", runsTwice, {}, "slots B1-B3, C5 named more than once (5 later tones left out)"},
      {"neighbours twice", neighboursTwice, {}, "slots A8-B1 named twice (2 later tones left out)"},
      {"33 bare", extraBare, {}, "1 tone beyond 32 slots left out, 1 without tone number"},
      {"shuffled", shuffled, {}, "numbers out of order"},
      {"missing numbers", missing, {}, "2 without tone number"},
  };
  for (const Case& c : cases) {
    ToneBank bank = parsed(c.bytes);
    EXPECT_EQ(damage(bank), c.text) << c.what;
    for (int s = 0; s < 32; s++) {
      bool empty = std::find(c.empty.begin(), c.empty.end(), s) != c.empty.end();
      EXPECT_EQ(bank.tones[s].filled, empty ? 0 : 1) << c.what << " slot " << s;
      if (!empty) {
        EXPECT_EQ(valuesIn(bank, s), valuesOf(factory, s)) << c.what << " slot " << s;
      }
    }
  }
}

// Slot lists: runs of neighbours by their ends, across bank letters too.
TEST(ToneBank, SlotListsNameRunsByTheirEnds) {
  struct {
    uint32_t slots;
    const char* text;
  } cases[] = {
      {0, ""},
      {1u << 0, "A1"},
      {1u << 31, "D8"},
      {0xFFFFFFFFu, "A1-D8"},
      {(1u << 6) | (1u << 7) | (1u << 8) | (1u << 31), "A7-B1, D8"},
      {0x55555555u, "A1, A3, A5, A7, B1, B3, B5, B7, C1, C3, C5, C7, D1, D3, D5, D7"},
  };
  for (const auto& c : cases) {
    char text[100];
    describeSlots(c.slots, text, sizeof text);
    EXPECT_STREQ(c.text, text) << std::hex << c.slots;
  }
}

TEST_F(ToneBankFiles, WritingSlot17ChangesExactlyItsValues) {
  Bytes factory = factoryBank();
  std::string path = put("FACTORY.SYX", factory);
  Bytes values = valuesOf(factory, 17);
  for (uint8_t& v : values) v = uint8_t((v + 1) & 0x7F);   // every byte differs
  ASSERT_TRUE(writeBankTone(path.c_str(), 17, values.data()));
  Bytes after = readBytes(path);
  ASSERT_EQ(after.size(), factory.size());
  for (size_t i = 0; i < factory.size(); i++) {
    bool inTone = i >= 17 * 78 + 7 && i <= 17 * 78 + 65;
    EXPECT_EQ(after[i] != factory[i], inTone) << "byte " << i;
  }
  ToneBank bank;
  ASSERT_TRUE(readToneBank(path.c_str(), bank));
  EXPECT_EQ(valuesIn(bank, 17), values);
}

TEST_F(ToneBankFiles, WritingKeepsOtherLayoutsAndCarriesOnlyDataBytes) {
  Bytes factory = factoryBank();
  Bytes values = valuesOf(factory, 3);

  // Cartridge: the slot's 59 bytes after the header, nothing else.
  Bytes image = cartridgeFrom(factory);
  std::string cartridge = put("CART.SYX", image);
  ASSERT_TRUE(writeBankTone(cartridge.c_str(), 17, values.data()));
  Bytes expected = image;
  std::copy(values.begin(), values.end(), expected.begin() + 160 + 17 * 59);
  EXPECT_EQ(readBytes(cartridge), expected);

  // A bank without slot 10 (cut short) gets the slot added at its end.
  Bytes cutEntry = entry(factory, 10);
  cutEntry.resize(30);
  Bytes cut = cat({entry(factory, 9), cutEntry, entry(factory, 11)});
  std::string damaged = put("CUT.SYX", cut);
  ToneBank before;
  ASSERT_TRUE(readToneBank(damaged.c_str(), before));
  ASSERT_FALSE(before.tones[10].filled);
  ASSERT_TRUE(writeBankTone(damaged.c_str(), 10, values.data()));
  Bytes added = readBytes(damaged);
  EXPECT_EQ(Bytes(added.begin(), added.begin() + long(cut.size())), cut);
  uint8_t want[78];
  bankEntryMessages(values.data(), 10, 0x00, want);
  EXPECT_EQ(Bytes(added.begin() + long(cut.size()), added.end()), Bytes(want, want + 78));

  // A value of 80h or more goes in as the top data value, as a saved tone has it.
  Bytes foreign = values;
  foreign[20] = 0x90;
  std::string clamped = put("CLAMPED.SYX", factory);
  ASSERT_TRUE(writeBankTone(clamped.c_str(), 2, foreign.data()));
  foreign[20] = 0x7F;
  EXPECT_EQ(valuesOf(readBytes(clamped), 2), foreign);
  // Not a bank: refused, untouched.
  std::string single = put("ONE.SYX", toneOf(factory, 0));
  EXPECT_FALSE(writeBankTone(single.c_str(), 0, values.data()));
  EXPECT_EQ(readBytes(single), toneOf(factory, 0));
}

TEST_F(ToneBankFiles, EachTakenToneIsTheToneOfItsSingleToneFile) {
  Bytes factory = factoryBank();
  ToneBank bank = parsed(factory);
  for (int s = 0; s < 32; s++) {
    std::string single = put("SINGLE.SYX", toneOf(factory, s));
    clearTone();
    ASSERT_TRUE(loadToneFile(single.c_str(), false));
    ToneRecord fromFile = tone;
    tone.image[3] = 99;   // something to be cleared
    ASSERT_TRUE(takeBankTone(bank, s));
    EXPECT_EQ(memcmp(&fromFile, &tone, sizeof tone), 0) << "slot " << s;
  }
  bank.tones[4].filled = 0;
  ToneRecord before = tone;
  EXPECT_FALSE(takeBankTone(bank, 4));
  EXPECT_EQ(memcmp(&before, &tone, sizeof tone), 0) << "an empty slot changes nothing";
}

TEST_F(ToneBankFiles, NewBankIs32ClearedTonesInTheRestoreLayout) {
  ToneRecord before = tone;
  std::string path = dir + "/NEW.SYX";
  ASSERT_TRUE(createEmptyBank(path.c_str(), 0x03));
  EXPECT_EQ(memcmp(&before, &tone, sizeof tone), 0) << "the tone in memory is not touched";
  Bytes bytes = readBytes(path);
  ToneBank bank;
  ASSERT_TRUE(readToneBank(path.c_str(), bank));
  EXPECT_TRUE(bankIsNew(bank));
  EXPECT_EQ(damage(bank), "");
  EXPECT_EQ(bankMessagesBytes(bank, 0x03), bytes);
  clearTone();
  for (int s = 0; s < 32; s++) EXPECT_EQ(valuesIn(bank, s), Bytes(tone.image, tone.image + 59));
  EXPECT_EQ(bytes[3], 0x03);
  EXPECT_EQ(bytes[31 * 78 + 67 + 8], 31);
  EXPECT_EQ(bytes[31 * 78 + 67 + 9], 0x02);
}

// Feeds what the synthesizer sends while its tone buttons are pressed.
CaptureEvent feed(BankCapture& c, const Bytes& bytes) {
  CaptureEvent last = captureNothing;
  for (uint8_t b : bytes) {
    CaptureEvent e = captureByte(c, b);
    if (e != captureNothing) last = e;
  }
  return last;
}

ToneBank newBank() {
  ToneBank bank;
  uint8_t cleared[bankValueCount];
  clearedToneValues(cleared);
  memset(&bank, 0, sizeof bank);
  for (BankTone& t : bank.tones) {
    t.filled = 1;
    memcpy(t.values, cleared, bankValueCount);
  }
  return bank;
}

TEST_F(ToneBankFiles, CaptureInShuffledOrderSavesTheFactoryBank) {
  Bytes factory = factoryBank();
  std::vector<int> order(32);
  for (int s = 0; s < 32; s++) order[size_t(s)] = s;
  std::shuffle(order.begin(), order.end(), std::mt19937(1985));
  BankCapture c;
  startCapture(c, newBank());
  for (int s : order) {
    // Active sensing in between and inside the message must not disturb anything.
    Bytes tone = toneOf(factory, s);
    tone.insert(tone.begin() + 30, 0xFE);
    EXPECT_EQ(feed(c, cat({Bytes{0xFE, uint8_t(0xC0), uint8_t(s)}, tone})), captureToneFilled);
    EXPECT_EQ(c.lastSlot, s);
  }
  EXPECT_EQ(c.capturedCount, 32);
  std::string path = dir + "/CAPTURE.SYX";
  ASSERT_TRUE(saveBankMessages(path.c_str(), c.bank));
  EXPECT_EQ(readBytes(path), factory);
}

TEST(BankCapture, SlotsFollowProgramChangesOrTheNextEmptySlot) {
  Bytes factory = factoryBank();
  BankCapture c;
  startCapture(c, newBank());
  EXPECT_EQ(feed(c, cat({Bytes{0xC0, 5}, toneOf(factory, 0)})), captureToneFilled);
  EXPECT_EQ(c.lastSlot, 5);
  // Running status: C1 6 then 7 alone; the later program change names the slot.
  EXPECT_EQ(feed(c, cat({Bytes{0xC1, 6, 7}, toneOf(factory, 1)})), captureToneFilled);
  EXPECT_EQ(c.lastSlot, 7);
  // No program change: the next empty slot after the last one.
  EXPECT_EQ(feed(c, toneOf(factory, 2)), captureToneFilled);
  EXPECT_EQ(c.lastSlot, 8);
  // Slot 5 again: filled anew and flagged.
  EXPECT_EQ(feed(c, cat({Bytes{0xC0, 5}, toneOf(factory, 3)})), captureToneAgain);
  EXPECT_EQ(valuesIn(c.bank, 5), valuesOf(factory, 3));
  EXPECT_EQ(c.capturedCount, 3);
  // A note between program change and tone does not lose the slot; a message cut
  // short by a new one is no tone; a patch message is passed over.
  Bytes cutTone = toneOf(factory, 4);
  cutTone.resize(40);
  EXPECT_EQ(feed(c, cat({Bytes{0xC0, 9, 0x90, 60, 100}, cutTone, Bytes{0xF0, 0x41, 0x36, 0, 0x21, 0x30, 0x01, 0, 0x60, 0xF7},
                         toneOf(factory, 4)})),
            captureToneFilled);
  EXPECT_EQ(c.lastSlot, 9);
  EXPECT_EQ(valuesIn(c.bank, 9), valuesOf(factory, 4));
}

TEST(BankCapture, AFullCaptureDropsATonesWithoutASlot) {
  Bytes factory = factoryBank();
  BankCapture c;
  startCapture(c, newBank());
  for (int s = 0; s < 32; s++) feed(c, toneOf(factory, s));
  EXPECT_EQ(c.capturedCount, 32);
  EXPECT_EQ(valuesIn(c.bank, 31), valuesOf(factory, 31));
  EXPECT_EQ(feed(c, toneOf(factory, 0)), captureBankFull);
  EXPECT_EQ(valuesIn(c.bank, 0), valuesOf(factory, 0));
}

}  // namespace
