// Reading banks: the tones of a file in the messages layout or a cartridge image,
// each sound tone placed in its slot, and what was not sound counted.
#include "editor/tone/tone_bank.h"
#include "editor/tone/jx8p_protocol.h"

#include <cstdio>
#include <cstring>

#include "platform/host/files.h"

namespace {

constexpr long toneValuesOffset = 7;   // after F0 41 35 cc 21 20 01
constexpr long toneNumberAt = 8;       // F0 41 34 cc 21 20 01 00 tt 02 F7
constexpr int noSlot = -1;

bool isWholeToneHeaderAt(const uint8_t* b, size_t size, size_t at) {
  return at + 5 <= size && b[at] == sysexStart && b[at + 1] == rolandId && b[at + 2] == operationAllParameters &&
         b[at + 4] == jx8pFormat;
}

// 59 data bytes and the end byte where a whole-tone message needs them.
bool isCompleteWholeTone(const uint8_t* b, size_t size, size_t at) {
  if (at + wholeToneMessageSize > size || b[at + wholeToneMessageSize - 1] != sysexEnd) return false;
  for (long i = 5; i < wholeToneMessageSize - 1; i++)
    if (b[at + i] & 0x80) return false;
  return true;
}

// The slot a tone-number message at `at` names, or noSlot when none stands there.
int toneNumberAtOffset(const uint8_t* b, size_t size, size_t at) {
  if (at + toneNumberMessageSize > size) return noSlot;
  const uint8_t* m = b + at;
  if (m[0] != sysexStart || m[1] != rolandId || m[2] != operationToneNumber || m[4] != jx8pFormat ||
      m[toneNumberMessageSize - 1] != sysexEnd)
    return noSlot;
  return m[toneNumberAt] < bankToneCount ? m[toneNumberAt] : noSlot;
}

// An unnumbered tone's slot: the first empty one after `after`, without going
// round (a tone past the 32nd is left out, not put into a hole); noSlot when none.
int nextEmptySlot(const ToneBank& bank, int after) {
  for (int s = after + 1; s < bankToneCount; s++)
    if (!bank.tones[s].filled) return s;
  return noSlot;
}

void resetBank(ToneBank& bank, uint8_t layout) {
  memset(&bank, 0, sizeof bank);
  bank.layout = layout;
  for (BankTone& t : bank.tones) t.valuesOffset = -1;
}

void placeTone(ToneBank& bank, int slot, const uint8_t* values, long offset) {
  BankTone& t = bank.tones[slot];
  t.filled = 1;
  memcpy(t.values, values, bankValueCount);
  t.valuesOffset = offset;
}

void parseMessages(const uint8_t* b, size_t size, ToneBank& bank) {
  resetBank(bank, bankLayoutMessages);
  int lastSlot = -1;   // the first unnumbered tone goes to slot 0
  int lastNumber = -1;
  bool channelSeen = false;
  size_t at = 0;
  while (at < size) {
    if (!isWholeToneHeaderAt(b, size, at)) {
      at++;
      continue;
    }
    if (!isCompleteWholeTone(b, size, at)) {
      bank.cutCount++;
      at++;
      continue;
    }
    bank.toneCount++;
    if (!channelSeen) bank.channelByte = b[at + 3] & 0x0F;
    channelSeen = true;
    size_t after = at + wholeToneMessageSize;
    int slot = toneNumberAtOffset(b, size, after);
    if (slot != noSlot) {
      after += toneNumberMessageSize;
      if (slot <= lastNumber) bank.outOfOrder = 1;   // a gap is an empty slot, not disorder
      lastNumber = slot;
      if (bank.tones[slot].filled) {
        bank.takenTwiceCount++;
        slot = noSlot;
      }
    } else {
      bank.unnumberedCount++;
      slot = nextEmptySlot(bank, lastSlot);
      if (slot == noSlot) bank.leftOutCount++;
    }
    if (slot != noSlot) {
      placeTone(bank, slot, b + at + toneValuesOffset, long(at + toneValuesOffset));
      lastSlot = slot;
    }
    at = after;
  }
}

void parseCartridge(const uint8_t* b, ToneBank& bank) {
  resetBank(bank, bankLayoutCartridge);
  for (int s = 0; s < bankToneCount; s++) {
    long offset = cartridgeHeaderSize + long(s) * bankValueCount;
    bool sound = true;
    for (int i = 0; i < bankValueCount; i++)
      if (b[offset + i] & 0x80) sound = false;
    if (sound)
      placeTone(bank, s, b + offset, offset);
    else
      bank.cutCount++;
  }
}

bool isCartridgeImage(const uint8_t* b, size_t size) { return long(size) == cartridgeImageSize && b[0] != sysexStart; }

void appendText(char* text, int capacity, const char* more) {
  size_t used = strlen(text);
  if (used + 1 >= size_t(capacity)) return;
  snprintf(text + used, size_t(capacity) - used, "%s%s", used ? ", " : "", more);
}

const char* plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

bool isToneBank(const uint8_t* bytes, size_t size) {
  if (size == 0) return false;
  if (isCartridgeImage(bytes, size)) return true;
  int headers = 0;
  for (size_t at = 0; at < size && headers < 2; at++)
    if (isWholeToneHeaderAt(bytes, size, at)) headers++;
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

bool readToneBank(const char* path, ToneBank& bank) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, size_t(bankFileLimit) + 1) || long(bytes.size()) > bankFileLimit) return false;
  return parseToneBank(bytes.data(), bytes.size(), bank);
}

int filledToneCount(const ToneBank& bank) {
  int n = 0;
  for (const BankTone& t : bank.tones) n += t.filled;
  return n;
}

void describeBankDamage(const ToneBank& bank, char* text, int capacity) {
  text[0] = '\0';
  if (capacity <= 1) return;
  char part[80];
  int empty = bankToneCount - filledToneCount(bank);
  if (bank.cutCount) {
    snprintf(part, sizeof part, "%d tone%s cut short", bank.cutCount, plural(bank.cutCount));
    appendText(text, capacity, part);
  }
  if (bank.leftOutCount + bank.takenTwiceCount) {
    int n = bank.leftOutCount + bank.takenTwiceCount;
    snprintf(part, sizeof part, "%d tone%s beyond 32 slots left out", n, plural(n));
    appendText(text, capacity, part);
  }
  // A file of tones without any tone number is whole; only a mixture says something is missing.
  if (bank.unnumberedCount && bank.unnumberedCount < bank.toneCount) {
    snprintf(part, sizeof part, "%d without tone number", bank.unnumberedCount);
    appendText(text, capacity, part);
  }
  if (bank.outOfOrder) appendText(text, capacity, "numbers out of order");
  if (empty) {
    snprintf(part, sizeof part, "%d slot%s empty", empty, plural(empty));
    appendText(text, capacity, part);
  }
}

void bankToneName(const ToneBank& bank, int slot, char* name, int capacity) {
  name[0] = '\0';
  if (slot < 0 || slot >= bankToneCount || !bank.tones[slot].filled || capacity < 1) return;
  const uint8_t* v = bank.tones[slot].values;
  int from = 0, to = bankNameLength;
  while (from < to && v[from] == ' ') from++;
  while (to > from && v[to - 1] == ' ') to--;
  int n = 0;
  for (int i = from; i < to && n < capacity - 1; i++) name[n++] = char(v[i]);
  name[n] = '\0';
}
