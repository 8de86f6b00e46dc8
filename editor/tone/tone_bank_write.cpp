// Writing bank files: a tone into one slot (every other byte kept), new banks of
// cleared tones, and a capture's bank, in the layouts of jx8p/bank.
#include "editor/tone/tone_bank.h"

#include <cstring>

#include "editor/tone/bank_edit.h"
#include "platform/host/files.h"

bool createEmptyBank(const char* path, uint8_t cc) {
  uint8_t cleared[bankValueCount];
  clearedToneValues(cleared);
  ToneBank bank;
  memset(&bank, 0, sizeof bank);
  for (BankTone& t : bank.tones) {
    t.filled = 1;
    memcpy(t.values, cleared, bankValueCount);
  }
  std::vector<uint8_t> bytes = bankMessagesBytes(bank, cc);
  return replaceFile(path, bytes.data(), bytes.size());
}

bool writeBankTone(const char* path, int slot, const uint8_t* values) {
  if (slot < 0 || slot >= bankToneCount) return false;
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes, size_t(bankFileLimit) + 1) || long(bytes.size()) > bankFileLimit) return false;
  if (!putBankSlot(bytes, slot, values)) return false;
  return replaceFile(path, bytes.data(), bytes.size());
}

bool saveBankMessages(const char* path, const ToneBank& bank) {
  // The entries are rebuilt from the slots, so whatever else the source file held is not carried
  // over.
  std::vector<uint8_t> bytes = bankMessagesBytes(bank, bank.channelByte);
  return replaceFile(path, bytes.data(), bytes.size());
}
