// The contents of the listed files: banks, and the names of their tones.
#include "editor/screens/load_bank_listing.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/tone/tone_bank.h"
#include "editor/tone/tone_files.h"
#include "platform/host/files.h"

// Reads the files of the listing and remembers for each entry number whether it is a bank and what
// tone name it holds. The array runs parallel to loadBrowser.entries and is matched by number
// alone, so readListingContents has to follow any new reading or sorting of the entries. The cells
// are then drawn from memory, without opening files again.
LoadEntryContents loadEntryContents[loadListingCapacity + 1];
uint8_t loadShowToneNames = 0;

void readListingContents() {
  // A file skipped below keeps these zeros: it counts as no bank, and its cell falls back to the
  // file name.
  memset(loadEntryContents, 0, sizeof loadEntryContents);
  static std::vector<uint8_t> bytes;
  for (int n = 1; n <= loadBrowser.fileCount; n++) {
    char path[600];
    if (!listEntryPath(n, path, sizeof path)) continue;
    if (!readToneFileBytes(path, bytes)) continue;   // as loading reads it
    LoadEntryContents& c = loadEntryContents[n];
    c.isBank = isToneBank(bytes.data(), bytes.size());
    toneNameOfFile(bytes.data(), bytes.size(), isCurrentListEntry(loadBrowser.entries[n]), c.toneName,
                   int(sizeof c.toneName));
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
