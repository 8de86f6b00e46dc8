// Reading bank files (the layouts are jx8p/bank's) and telling what of a bank was
// not sound.
#include "editor/tone/tone_bank.h"

#include <bitset>
#include <cstdio>
#include <cstring>

#include "platform/host/files.h"

namespace {

// Reads a bank file and puts into words what of the bank is not sound. The counts and slot bits of
// the ToneBank become one sentence in describeBankDamage, which has describeSlots name the slots
// concerned. Both build their text through appendText, which puts ", " before each part but the
// first and cuts what does not fit the capacity.
void appendText(char* text, int capacity, const char* more) {
  size_t used = strlen(text);
  if (used + 1 >= size_t(capacity)) return;
  snprintf(text + used, size_t(capacity) - used, "%s%s", used ? ", " : "", more);
}

const char* plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

bool readToneBank(const char* path, ToneBank& bank) {
  std::vector<uint8_t> bytes;
  // The read is allowed one byte more than the limit, so that a larger file is refused instead of
  // being parsed as if it ended at the limit.
  if (!readWholeFile(path, bytes, size_t(bankFileLimit) + 1) || long(bytes.size()) > bankFileLimit) return false;
  return parseToneBank(bytes.data(), bytes.size(), bank);
}

int filledToneCount(const ToneBank& bank) {
  int n = 0;
  // Adds the flags themselves, so filled has to be 0 or 1.
  for (const BankTone& t : bank.tones) n += t.filled;
  return n;
}

void describeBankDamage(const ToneBank& bank, char* text, int capacity) {
  text[0] = '\0';
  if (capacity <= 1) return;
  char part[160];
  int empty = bankToneCount - filledToneCount(bank);
  if (bank.cutCount) {
    snprintf(part, sizeof part, "%d tone%s cut short", bank.cutCount, plural(bank.cutCount));
    appendText(text, capacity, part);
  }
  if (bank.takenTwiceCount) {
    char slots[100];
    describeSlots(bank.takenTwiceSlots, slots, sizeof slots);
    // Counts distinct slots, while takenTwiceCount counts the later tones: 3 tones over 2 slots
    // mean that one slot was named at least three times, hence "more than once".
    int named = int(std::bitset<bankToneCount>(bank.takenTwiceSlots).count());
    const char* how = bank.takenTwiceCount > named ? "more than once" : "twice";
    if (bank.takenTwiceCount == 1)
      snprintf(part, sizeof part, "slot %s named %s (the later tone left out)", slots, how);
    else
      snprintf(part, sizeof part, "slot%s %s named %s (%d later tones left out)", plural(named), slots, how,
               bank.takenTwiceCount);
    appendText(text, capacity, part);
  }
  if (bank.leftOutCount) {
    snprintf(part, sizeof part, "%d tone%s beyond 32 slots left out", bank.leftOutCount, plural(bank.leftOutCount));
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

void describeSlots(uint32_t slots, char* text, int capacity) {
  text[0] = '\0';
  for (int s = 0; s < bankToneCount; s++) {
    if (!(slots >> s & 1)) continue;
    int last = s;
    while (last + 1 < bankToneCount && (slots >> (last + 1) & 1)) last++;
    char run[8];
    if (last == s)
      snprintf(run, sizeof run, "%s", slotName(s).text);
    else
      snprintf(run, sizeof run, "%s-%s", slotName(s).text, slotName(last).text);
    appendText(text, capacity, run);
    // The run is written, and the loop's s++ goes on behind it: with slots 4, 5 and 6 set, last is
    // 6 and the search resumes at 7.
    s = last;
  }
}

void bankToneName(const ToneBank& bank, int slot, char* name, int capacity) {
  name[0] = '\0';
  // name is already "" here, so a bad slot number reads the same as an empty slot.
  if (slot < 0 || slot >= bankToneCount || !bank.tones[slot].filled || capacity < 1) return;
  jx8p::toneName(bank.tones[slot].values, name, capacity);
}
