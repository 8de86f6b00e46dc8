// Banks: both layouts read from literal bytes, what is not sound counted, and the
// messages layout written as a memory dump has it.
#include "jx8p/bank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Adding the index to the seed makes neighbouring values differ, and other seeds give other tones,
// so a tone in the wrong slot or shifted by a byte shows up. The mask keeps each value at 7F or
// below, as data bytes inside system exclusive must be.
Bytes toneValues(uint8_t seed) {
  Bytes v;
  for (int i = 0; i < 59; i++) v.push_back(uint8_t((seed + i) & 0x7F));
  return v;
}

// Builds 78 bytes: a 7-byte header, 59 values, the F7 that ends the whole tone, and an 11-byte
// tone number message. cc goes into both messages, and the slot sits at byte 66 + 9 = 75, counted
// from 0.
Bytes entry(uint8_t seed, int slot, uint8_t cc = 0x00) {
  Bytes b = {0xF0, 0x41, 0x35, cc, 0x21, 0x20, 0x01};
  Bytes v = toneValues(seed);
  b.insert(b.end(), v.begin(), v.end());
  Bytes number = {0xF7, 0xF0, 0x41, 0x34, cc, 0x21, 0x20, 0x01, 0x00, uint8_t(slot), 0x02, 0xF7};
  b.insert(b.end(), number.begin(), number.end());
  return b;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

}  // namespace

TEST(Jx8pBank, EntryWrittenAsTheMemoryDumpHasIt) {
  Bytes values = toneValues(9);
  Bytes written(78);
  jx8p::bankEntryMessages(values.data(), 2, 0x04, written.data());
  EXPECT_EQ(entry(9, 2, 0x04), written);
}

TEST(Jx8pBank, MessagesRoundTrip) {
  Bytes bytes = joined({entry(1, 0, 0x03), entry(2, 1, 0x03), entry(3, 5, 0x03)});
  jx8p::ToneBank bank;
  ASSERT_TRUE(jx8p::parseToneBank(bytes.data(), bytes.size(), bank));
  EXPECT_EQ(jx8p::bankLayoutMessages, bank.layout);
  EXPECT_EQ(0x03, bank.channelByte);
  EXPECT_EQ(3, bank.toneCount);
  EXPECT_TRUE(bank.tones[5].filled);
  EXPECT_FALSE(bank.tones[2].filled);
  EXPECT_EQ(0, memcmp(bank.tones[5].values, toneValues(3).data(), 59));
  // Two entries of 78 bytes and a 7-byte header come first, so the third tone's values start at
  // byte 163.
  EXPECT_EQ(78 * 2 + 7, bank.tones[5].valuesOffset);
  // Empty slots leave nothing in the output: the three entries come back without gaps for slots 2
  // to 4.
  EXPECT_EQ(bytes, jx8p::bankMessagesBytes(bank, 0x03));
}

TEST(Jx8pBank, WhatIsNotSoundIsCounted) {
  Bytes cut = entry(4, 1);
  cut[20] = 0x90;   // a status byte inside the values
  Bytes unnumbered = entry(5, 0);
  // 67 bytes keep the header, the values and the closing F7, and drop the message that would name
  // the slot.
  unnumbered.resize(67);
  Bytes bytes = joined({entry(1, 3), entry(2, 3), cut, entry(6, 2), unnumbered});
  jx8p::ToneBank bank;
  ASSERT_TRUE(jx8p::parseToneBank(bytes.data(), bytes.size(), bank));
  // Five entries less the cut one: the second tone for slot 3 still counts here, though it gets no
  // slot.
  EXPECT_EQ(4, bank.toneCount);
  EXPECT_EQ(1, bank.cutCount);
  EXPECT_EQ(1, bank.takenTwiceCount);
  EXPECT_EQ(1, bank.unnumberedCount);
  // Slot 2 after slot 3 is the one step backwards.
  EXPECT_EQ(1, bank.outOfOrder);
  EXPECT_TRUE(bank.tones[4].filled) << "an unnumbered tone takes the next empty slot";
  EXPECT_EQ(0, memcmp(bank.tones[3].values, toneValues(1).data(), 59)) << "the first tone keeps its slot";
}

// Slots as the instrument names them: bank letter, then tone number.
TEST(Jx8pBank, SlotNames) {
  // Eight slots share a letter: 17 is 2 * 8 + 1, so the third letter and tone 2. Numbers outside 0
  // to 31 give "--".
  struct {
    int slot;
    const char* name;
  } cases[] = {{0, "A1"}, {7, "A8"}, {8, "B1"}, {17, "C2"}, {24, "D1"}, {31, "D8"}, {32, "--"}, {-1, "--"}};
  for (const auto& c : cases) EXPECT_STREQ(c.name, jx8p::slotName(c.slot).text) << c.slot;
}

// A tone naming a filled slot again is left out and its slot kept: the numbers of
// the tones that stay are in order.
TEST(Jx8pBank, SlotsNamedTwiceAreKept) {
  Bytes bytes = joined({entry(1, 0), entry(2, 1), entry(3, 2), entry(4, 0), entry(5, 9), entry(6, 9), entry(7, 9)});
  jx8p::ToneBank bank;
  ASSERT_TRUE(jx8p::parseToneBank(bytes.data(), bytes.size(), bank));
  EXPECT_EQ(3, bank.takenTwiceCount);
  // One bit for each slot, however often it is named again: slot 9 is repeated twice and slot 0
  // once, which makes a count of 3 but two bits.
  EXPECT_EQ((1u << 0) | (1u << 9), bank.takenTwiceSlots);
  EXPECT_EQ(0, bank.outOfOrder);
  EXPECT_EQ(0, memcmp(bank.tones[0].values, toneValues(1).data(), 59)) << "the first tone keeps its slot";
  EXPECT_EQ(0, memcmp(bank.tones[9].values, toneValues(5).data(), 59));
}

TEST(Jx8pBank, WhatIsABank) {
  Bytes one = entry(1, 0);
  Bytes cartridge(2048, 0x00);
  Bytes sysexOf2048(2048, 0x00);
  // The size alone does not make a cartridge image: a first byte of F0 marks the data as sysex.
  sysexOf2048[0] = 0xF0;
  struct {
    const char* what;
    Bytes bytes;
    bool bank;
  } cases[] = {
      {"one tone", one, false},
      {"two tones", joined({one, one}), true},
      {"cartridge image", cartridge, true},
      {"2048 bytes of sysex", sysexOf2048, false},
      {"2047 bytes", Bytes(2047, 0x00), false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bank, jx8p::isToneBank(c.bytes.data(), c.bytes.size())) << c.what;
}

// The image has no headers: slot n starts at 160 + 59 * n, and 32 slots end exactly at 2048. Slot
// 3 is therefore at 337 and slot 7 at 573.
TEST(Jx8pBank, CartridgeImageReadAndWritten) {
  Bytes image(2048, 0x00);
  image[0] = 'J';
  for (int i = 0; i < 59; i++) image[160 + 59 * 3 + size_t(i)] = uint8_t(i);
  image[160 + 59 * 7 + 10] = 0x80;   // tone 8 is not sound
  jx8p::ToneBank bank;
  ASSERT_TRUE(jx8p::parseToneBank(image.data(), image.size(), bank));
  EXPECT_EQ(jx8p::bankLayoutCartridge, bank.layout);
  EXPECT_EQ(1, bank.cutCount);
  EXPECT_FALSE(bank.tones[7].filled);
  EXPECT_EQ(160 + 59 * 3, bank.tones[3].valuesOffset);
  EXPECT_EQ(58, bank.tones[3].values[58]);

  Bytes values = toneValues(20);
  Bytes written = image;
  jx8p::putBankTone(written, bank, 7, values.data());
  ASSERT_EQ(2048u, written.size());
  EXPECT_EQ(0, memcmp(written.data() + 160 + 59 * 7, values.data(), 59));
  written[160 + 59 * 7 + 10] = image[160 + 59 * 7 + 10];
  // With the old values of slot 7 put back, the comparison below covers all the bytes outside that
  // slot.
  for (int i = 0; i < 59; i++) written[160 + 59 * 7 + size_t(i)] = image[160 + 59 * 7 + size_t(i)];
  EXPECT_EQ(image, written) << "only the tone's values change";
}

TEST(Jx8pBank, ToneForAMissingSlotIsAppendedWithItsNumber) {
  Bytes bytes = joined({entry(1, 0, 0x02), entry(2, 1, 0x02)});
  jx8p::ToneBank bank;
  ASSERT_TRUE(jx8p::parseToneBank(bytes.data(), bytes.size(), bank));
  Bytes values = toneValues(7);
  jx8p::putBankTone(bytes, bank, 9, values.data());
  EXPECT_EQ(joined({entry(1, 0, 0x02), entry(2, 1, 0x02), entry(7, 9, 0x02)}), bytes);
  // The bank is not parsed again: the append went to the end, so the values of slot 1 are still at
  // 78 + 7 = 85 and are replaced in place.
  jx8p::putBankTone(bytes, bank, 1, values.data());
  EXPECT_EQ(joined({entry(1, 0, 0x02), entry(7, 1, 0x02), entry(7, 9, 0x02)}), bytes);
}
