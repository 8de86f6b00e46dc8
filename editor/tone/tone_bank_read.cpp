// Reading bank files (the layouts are jx8p/bank's) and telling what of a bank was
// not sound.
#include "editor/tone/tone_bank.h"

#include <cstdio>
#include <cstring>

#include "platform/host/files.h"

namespace {

void appendText(char* text, int capacity, const char* more) {
  size_t used = strlen(text);
  if (used + 1 >= size_t(capacity)) return;
  snprintf(text + used, size_t(capacity) - used, "%s%s", used ? ", " : "", more);
}

const char* plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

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
  jx8p::toneName(bank.tones[slot].values, name, capacity);
}
