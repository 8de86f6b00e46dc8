// Bank tones and the tone in memory: cleared tones, and taking a bank's tone into
// the editor as a single-tone file of the same tone would be loaded.
#include "editor/tone/tone_bank.h"

#include <cstring>

#include "editor/tone/tone_record.h"

void clearedToneValues(uint8_t* values) {
  ToneRecord kept = tone;
  clearTone();
  memcpy(values, tone.image, bankValueCount);
  tone = kept;
}

bool isClearedTone(const BankTone& t) {
  uint8_t cleared[bankValueCount];
  clearedToneValues(cleared);
  return t.filled && memcmp(t.values, cleared, bankValueCount) == 0;
}

bool bankIsNew(const ToneBank& bank) {
  for (const BankTone& t : bank.tones)
    if (!isClearedTone(t)) return false;
  return true;
}

bool takeBankTone(const ToneBank& bank, int slot) {
  if (slot < 0 || slot >= bankToneCount || !bank.tones[slot].filled) return false;
  clearTone();
  memcpy(tone.image, bank.tones[slot].values, bankValueCount);   // patch settings stay the defaults
  return true;
}
