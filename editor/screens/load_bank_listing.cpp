// The contents of the listed files: banks, and the names of their tones.
#include "editor/screens/load_bank_listing.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/tone/tone_bank.h"
#include "platform/host/files.h"

LoadEntryContents loadEntryContents[loadListingCapacity + 1];
uint8_t loadShowToneNames = 0;

namespace {

constexpr long toneValuesOffset = 7;

bool isWholeToneHeader(const uint8_t* b) { return b[0] == 0xF0 && b[1] == 0x41 && b[2] == 0x35 && b[4] == 0x21; }

void copyName(char* to, const uint8_t* from) {
  int first = 0, last = bankNameLength;
  while (first < last && from[first] == ' ') first++;
  while (last > first && from[last - 1] == ' ') last--;
  int n = 0;
  for (int i = first; i < last; i++) to[n++] = char(from[i]);
  to[n] = '\0';
}

// The tone name as loading the file would give it: the first whole-tone message's
// name, or for a file that does not start with one, its first ten bytes (a bare tone).
void toneNameOf(const std::vector<uint8_t>& b, char* name) {
  name[0] = '\0';
  for (size_t at = 0; at + wholeToneMessageSize <= b.size(); at++)
    if (isWholeToneHeader(&b[at])) {
      copyName(name, &b[at + toneValuesOffset]);
      return;
    }
  if (b.size() >= size_t(bankValueCount) && b[0] != 0xF0) copyName(name, b.data());
}

}  // namespace

void readListingContents() {
  memset(loadEntryContents, 0, sizeof loadEntryContents);
  static std::vector<uint8_t> bytes;
  for (int n = 1; n <= loadBrowser.fileCount; n++) {
    char path[600];
    if (!listEntryPath(n, path, sizeof path)) continue;
    if (loadBrowser.entries[n].size > uint32_t(bankFileLimit)) continue;
    if (!readWholeFile(path, bytes, size_t(bankFileLimit))) continue;
    LoadEntryContents& c = loadEntryContents[n];
    c.isBank = isToneBank(bytes.data(), bytes.size());
    toneNameOf(bytes, c.toneName);
  }
}

bool listEntryIsBank(int n) { return n >= 1 && n <= loadBrowser.fileCount && loadEntryContents[n].isBank; }

bool listingHasBank() {
  for (int n = 1; n <= loadBrowser.fileCount; n++)
    if (loadEntryContents[n].isBank) return true;
  return false;
}

void listEntryCellText(int n, char* text, int capacity) {
  text[0] = '\0';
  const LoadListEntry* e = listingEntry(n);
  if (!e) return;
  if (!loadShowToneNames)
    snprintf(text, size_t(capacity), "%s", e->name);
  else if (loadEntryContents[n].isBank)
    snprintf(text, size_t(capacity), "[%s]", e->name);
  else
    snprintf(text, size_t(capacity), "%s", loadEntryContents[n].toneName[0] ? loadEntryContents[n].toneName : e->name);
}
