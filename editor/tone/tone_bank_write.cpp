// Writing banks: a tone into one slot of a bank file (every other byte kept), new
// banks of cleared tones, and the messages layout the synthesizer's memory dump
// and a restore share.
#include "editor/tone/tone_bank.h"
#include "editor/tone/jx8p_protocol.h"

#include <cstring>

#include "editor/tone/tone_record.h"
#include "platform/host/files.h"

namespace {

// Writes bank files from complete 78-byte entries, or changes 59 values inside an existing file.
// bankEntryMessages lays out one entry, and new banks, saved banks and added slots are all built
// from it. Each file writer prepares the full contents in memory and hands them to replaceFile in
// a single call.
constexpr uint8_t writeRequest = 0x02;
constexpr long toneValuesOffset = 7;

void appendEntry(std::vector<uint8_t>& bytes, const uint8_t* values, int slot, uint8_t cc) {
  uint8_t entry[bankEntrySize];
  bankEntryMessages(values, slot, cc, entry);
  bytes.insert(bytes.end(), entry, entry + bankEntrySize);
}

}  // namespace

// entry must have room for bankEntrySize bytes. The tone message fills 0 to 66 and the number
// message starts at 67, which puts the slot at byte 75. The values are copied unchanged, so the
// caller must have brought them below 80h.
void bankEntryMessages(const uint8_t* values, int slot, uint8_t cc, uint8_t* entry) {
  const uint8_t toneHeader[toneValuesOffset] = {0xF0, 0x41, 0x35, cc, 0x21, 0x20, 0x01};
  memcpy(entry, toneHeader, sizeof toneHeader);
  memcpy(entry + toneValuesOffset, values, bankValueCount);
  entry[wholeToneMessageSize - 1] = sysexEnd;
  const uint8_t toneNumber[toneNumberMessageSize] = {0xF0, 0x41, 0x34, cc,           0x21,     0x20,
                                                     0x01, 0x00, uint8_t(slot), writeRequest, sysexEnd};
  memcpy(entry + wholeToneMessageSize, toneNumber, sizeof toneNumber);
}

std::vector<uint8_t> bankMessagesBytes(const ToneBank& bank, uint8_t cc) {
  std::vector<uint8_t> bytes;
  // Empty slots are skipped, but later tones keep their own slot number, so the gaps survive a
  // reread.
  for (int s = 0; s < bankToneCount; s++)
    if (bank.tones[s].filled) appendEntry(bytes, bank.tones[s].values, s, cc);
  return bytes;
}

bool createEmptyBank(const char* path, uint8_t cc) {
  uint8_t cleared[bankValueCount];
  clearedToneValues(cleared);
  std::vector<uint8_t> bytes;
  // 32 entries of 78 bytes make a file of 2496 bytes.
  for (int s = 0; s < bankToneCount; s++) appendEntry(bytes, cleared, s, cc);
  return replaceFile(path, bytes.data(), bytes.size());
}

bool writeBankTone(const char* path, int slot, const uint8_t* values) {
  if (slot < 0 || slot >= bankToneCount) return false;
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, size_t(bankFileLimit) + 1) || long(bytes.size()) > bankFileLimit) return false;
  ToneBank bank;
  // The offsets found here index this same buffer, so the bytes must not be moved or resized
  // before the values are copied in.
  if (!parseToneBank(bytes.data(), bytes.size(), bank)) return false;
  uint8_t sendable[bankValueCount];   // as the tone file and the whole-tone message carry them
  for (int i = 0; i < bankValueCount; i++) sendable[i] = sysexDataByte(values[i]);
  values = sendable;
  long at = bank.tones[slot].valuesOffset;
  // A tone already in the file is overwritten in place. A missing one is appended as a new entry
  // in the messages layout, while a cartridge has a fixed place for it: slot 5 lies at 160 + 5 *
  // 59 = 455.
  if (at >= 0)
    memcpy(bytes.data() + at, values, bankValueCount);
  else if (bank.layout == bankLayoutMessages)
    appendEntry(bytes, values, slot, bank.channelByte);
  else
    memcpy(bytes.data() + cartridgeHeaderSize + long(slot) * bankValueCount, values, bankValueCount);
  return replaceFile(path, bytes.data(), bytes.size());
}

bool saveBankMessages(const char* path, const ToneBank& bank) {
  // The entries are rebuilt from the slots, so whatever else the source file held is not carried
  // over.
  std::vector<uint8_t> bytes = bankMessagesBytes(bank, bank.channelByte);
  return replaceFile(path, bytes.data(), bytes.size());
}
