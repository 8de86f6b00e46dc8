// Reading banks in each layout and writing the messages layout.
#include "jx8p/bank.h"

#include <cstring>

namespace jx8p {

namespace {

// Turns a bank's bytes into 32 slots and back. parseToneBank picks the reader by layout; both
// readers clear the bank, then store each sound tone with placeTone, which also notes where its
// values stood. putBankTone writes over that place, so it needs the bytes the bank was parsed
// from.
constexpr int noSlot = -1;

// 59 data bytes and the end byte where a whole-tone message needs them.
bool isCompleteWholeTone(const uint8_t* b, size_t size, size_t at) {
  // The length test must come first, or the end byte would be read past the buffer.
  if (at + wholeToneLength > size || b[at + wholeToneLength - 1] != sysexEnd) return false;
  return allDataBytes(b + at + formatAt + 1, wholeToneLength - formatAt - 2);
}

// An unnumbered tone's slot: the first empty one after `after`, without going
// round (a tone past the 32nd is left out, not put into a hole); noSlot when none.
int nextEmptySlot(const ToneBank& bank, int after) {
  // An after of -1 starts the search at slot 0.
  for (int s = after + 1; s < memoryToneCount; s++)
    if (!bank.tones[s].filled) return s;
  return noSlot;
}

void resetBank(ToneBank& bank, uint8_t layout) {
  memset(&bank, 0, sizeof bank);
  bank.layout = layout;
  // 0 could be read as a real offset, so an empty slot needs -1, which putBankTone tests for.
  for (BankTone& t : bank.tones) t.valuesOffset = -1;
}

void placeTone(ToneBank& bank, int slot, const uint8_t* values, long offset) {
  BankTone& t = bank.tones[slot];
  t.filled = 1;
  memcpy(t.values, values, toneValueCount);
  t.valuesOffset = offset;
}

void parseMessages(const uint8_t* b, size_t size, ToneBank& bank) {
  resetBank(bank, bankLayoutMessages);
  int lastSlot = -1;   // the first unnumbered tone goes to slot 0
  // lastNumber follows tone numbers only, while lastSlot follows every tone placed.
  int lastNumber = -1;
  bool channelSeen = false;
  size_t at = 0;
  while (at < size) {
    if (!messageStartsAt(b, size, at, operationAllParameters)) {
      at++;
      continue;
    }
    if (!isCompleteWholeTone(b, size, at)) {
      bank.cutCount++;
      // Moves on by one byte only, so a whole tone that starts inside the cut one is still found.
      at++;
      continue;
    }
    bank.toneCount++;
    if (!channelSeen) bank.channelByte = b[at + channelAt] & 0x0F;
    channelSeen = true;
    size_t after = at + wholeToneLength;
    int slot = toneNumberSlot(b, size, after);
    if (slot != noSlot) {
      after += toneNumberLength;
      if (bank.tones[slot].filled) {   // left out, and told as such rather than as disorder
        bank.takenTwiceCount++;
        // Slot 5 sets bit 5, 0x20. The first tone keeps the slot.
        bank.takenTwiceSlots |= uint32_t(1) << slot;
        slot = noSlot;
      } else {
        // Numbers 0, 2, 5 are in order; a 4 after the 5 sets the flag.
        if (slot <= lastNumber) bank.outOfOrder = 1;   // a gap is an empty slot, not disorder
        lastNumber = slot;
      }
    } else {
      bank.unnumberedCount++;
      // Continues from the last tone placed: after one numbered 9, the next unnumbered tone goes
      // to slot 10 if that is empty.
      slot = nextEmptySlot(bank, lastSlot);
      if (slot == noSlot) bank.leftOutCount++;
    }
    if (slot != noSlot) {
      placeTone(bank, slot, b + at + headerLength, long(at + headerLength));
      lastSlot = slot;
    }
    at = after;
  }
}

// Slot 31 starts at 160 + 31 * 59 = 1989 and ends exactly at 2048, the image's size.
long cartridgeToneOffset(int slot) { return cartridgeHeaderSize + long(slot) * toneValueCount; }

// Takes no size, so isCartridgeImage must have passed first. toneCount stays 0, as it counts
// messages.
void parseCartridge(const uint8_t* b, ToneBank& bank) {
  resetBank(bank, bankLayoutCartridge);
  for (int s = 0; s < memoryToneCount; s++) {
    long offset = cartridgeToneOffset(s);
    if (allDataBytes(b + offset, toneValueCount))
      placeTone(bank, s, b + offset, offset);
    else
      bank.cutCount++;
  }
}

bool isCartridgeImage(const uint8_t* b, size_t size) { return long(size) == cartridgeImageSize && b[0] != sysexStart; }

void appendEntry(std::vector<uint8_t>& bytes, const uint8_t* values, int slot, uint8_t cc) {
  uint8_t entry[bankEntryLength];
  bankEntryMessages(values, slot, cc, entry);
  bytes.insert(bytes.end(), entry, entry + bankEntryLength);
}

}  // namespace

SlotName slotName(int slot) {
  if (slot < 0 || slot >= memoryToneCount) return {{'-', '-', '\0'}};
  constexpr int tonesPerBank = 8;
  // Slot 10 gives 10 / 8 = 1 and 10 % 8 = 2, so "B3".
  return {{char('A' + slot / tonesPerBank), char('1' + slot % tonesPerBank), '\0'}};
}

bool isToneBank(const uint8_t* bytes, size_t size) {
  if (size == 0) return false;
  if (isCartridgeImage(bytes, size)) return true;
  int headers = 0;
  // Only message starts are counted, so a bank with cut tones still qualifies; the search stops at
  // the second.
  for (size_t at = 0; at < size && headers < 2; at++)
    if (messageStartsAt(bytes, size, at, operationAllParameters)) headers++;
  return headers >= 2;
}

bool parseToneBank(const uint8_t* bytes, size_t size, ToneBank& bank) {
  if (!isToneBank(bytes, size)) return false;
  if (isCartridgeImage(bytes, size))
    parseCartridge(bytes, bank);
  else
    parseMessages(bytes, size, bank);
  return true;
}

// entry must have room for bankEntryLength bytes.
void bankEntryMessages(const uint8_t* values, int slot, uint8_t cc, uint8_t* entry) {
  writeWholeTone(values, cc, entry);
  writeToneNumber(slot, writeRequest, cc, entry + wholeToneLength);
}

std::vector<uint8_t> bankMessagesBytes(const ToneBank& bank, uint8_t cc) {
  std::vector<uint8_t> bytes;
  // Empty slots can be skipped because each entry carries its own tone number.
  for (int s = 0; s < memoryToneCount; s++)
    if (bank.tones[s].filled) appendEntry(bytes, bank.tones[s].values, s, cc);
  return bytes;
}

void putBankTone(std::vector<uint8_t>& bytes, const ToneBank& bank, int slot, const uint8_t* values) {
  // The slot is not checked here, so it must be 0..31.
  long at = bank.tones[slot].valuesOffset;
  if (at >= 0)
    memcpy(bytes.data() + at, values, toneValueCount);
  else if (bank.layout == bankLayoutMessages)
    appendEntry(bytes, values, slot, bank.channelByte);
  else
    memcpy(bytes.data() + cartridgeToneOffset(slot), values, toneValueCount);
}

}  // namespace jx8p
