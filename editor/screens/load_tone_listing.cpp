// The Load Tone browser's listing: the tone files of the sysex directory with the
// texts the browser shows and sorts by.
#include "editor/tone/editor_settings.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/tone/tone_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Builds the numbered list of tone files that the rest of the browser works from.
// readListingEntries empties the list, searches the directory, describes what it finds and sorts
// the result in place. Other code then asks by entry number, through listingEntry or
// listEntryPath. A number holds only until the next reading or sort, so anything stored by number
// must be rebuilt after it.
LoadBrowserState loadBrowser;

namespace {

constexpr int filesPerPageCount = 65;   // the page count grows after every 65th file

// Cuts the text to fit and terminates it; from needs no terminator at length, which lets
// splitSysexSearch copy just the folder part.
void copyText(char* to, int capacity, const char* from, int length) {
  if (length > capacity - 1) length = capacity - 1;
  memcpy(to, from, size_t(length));
  to[length] = '\0';
}

void blankEntry(LoadListEntry& e) {
  memset(&e, 0, sizeof e);
  strcpy(e.name, "        ");
  strcpy(e.sizeText, "        ");
}

const char* sortKeyOf(const LoadListEntry& e, bool byDate) { return byDate ? e.dateText : e.fileName; }

}  // namespace

void describeListEntry(LoadListEntry& entry, const DirectoryEntry& found) {
  const char* real = found.name.c_str();
  int nameLength = 0;
  while (real[nameLength] && real[nameLength] != '.' && nameLength < 8) nameLength++;
  copyText(entry.name, sizeof entry.name, real, nameLength);
  snprintf(entry.sizeText, sizeof entry.sizeText, "%2lu", static_cast<unsigned long>(found.size));
  char date[16];
  snprintf(date, sizeof date, "%d", static_cast<int>(static_cast<int32_t>(found.dosDateTime)));
  copyText(entry.dateText, sizeof entry.dateText, date, 8);
  entry.size = found.size;
  // The extension stays in this copy because listEntryPath builds the path to open from it.
  copyText(entry.fileName, sizeof entry.fileName, real, static_cast<int>(found.name.size()));
}

void splitSysexSearch(char* folder, int folderCapacity, char* pattern, int patternCapacity) {
  char search[300];
  snprintf(search, sizeof search, "%s*.syx", editorSettings.sysexDir);
  // With sysexDir "tones/jx" the search is "tones/jx*.syx" and cut ends at 6: folder "tones/",
  // pattern "jx*.syx". Text after the last separator thus acts as a file name prefix, and without
  // a separator the folder is empty.
  int cut = 0;   // length of the folder part
  for (int i = 0; search[i]; i++)
    if (search[i] == '/' || search[i] == '\\') cut = i + 1;
  copyText(folder, folderCapacity, search, cut);
  copyText(pattern, patternCapacity, search + cut, static_cast<int>(strlen(search + cut)));
}

void sortListing(bool byDate) {
  // Exchanging indices and placing the entries once at the end gives the order an
  // exchange of whole entries gives, without moving 300-byte records around.
  static int order[loadListingCapacity + 1];
  int count = loadBrowser.fileCount;
  for (int i = 1; i <= count; i++) order[i] = i;
  // Equal keys may change places: keys B1, B2, A with B1 equal to B2 come out as A, B2, B1.
  for (int i = 1; i < count; i++)
    for (int j = i + 1; j <= count; j++)
      if (strcmp(sortKeyOf(loadBrowser.entries[order[i]], byDate), sortKeyOf(loadBrowser.entries[order[j]], byDate)) > 0) {
        int t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
  // Entries are gathered in a second array because writing them straight back would overwrite some
  // not yet copied. It is static to keep some 146,000 bytes off the stack.
  static LoadListEntry sorted[loadListingCapacity + 1];
  for (int i = 1; i <= count; i++) sorted[i] = loadBrowser.entries[order[i]];
  for (int i = 1; i <= count; i++) loadBrowser.entries[i] = sorted[i];
}

void readListingEntries(ListingOrder order) {
  for (int i = 1; i <= loadListingCapacity; i++) blankEntry(loadBrowser.entries[i]);
  loadBrowser.fileCount = 0;
  loadBrowser.pageCount = 0;
  int slotCounter = 1;

  char folder[256], pattern[300];
  splitSysexSearch(folder, sizeof folder, pattern, sizeof pattern);
  static std::vector<DirectoryEntry> found;
  if (!listDirectory(folder, pattern, found)) found.clear();   // an unreadable directory lists nothing
  for (const DirectoryEntry& f : found) {
    // The cut comes before the sort, so the search order decides which files of a larger directory
    // are listed.
    if (loadBrowser.fileCount >= loadListingCapacity) break;
    loadBrowser.fileCount++;
    describeListEntry(loadBrowser.entries[loadBrowser.fileCount], f);
    // pageCount serves turnPage as the highest page number, not as a number of pages: 64 files
    // give 0, 65 give 1.
    if (++slotCounter == filesPerPageCount + 1) {
      slotCounter = 1;
      loadBrowser.pageCount++;
    }
  }
  sortListing(order == listByDate);
}

const LoadListEntry* listingEntry(int n) {
  if (n < 1 || n > loadBrowser.fileCount) return nullptr;
  return &loadBrowser.entries[n];
}

// The size alone decides this; the file is not opened.
bool isCurrentListEntry(const LoadListEntry& entry) { return isCurrentToneFile(static_cast<long>(entry.size)); }

bool listEntryPath(int n, char* path, int capacity) {
  path[0] = '\0';
  const LoadListEntry* e = listingEntry(n);
  if (!e) return false;
  char folder[256], pattern[300];
  splitSysexSearch(folder, sizeof folder, pattern, sizeof pattern);
  int written = snprintf(path, size_t(capacity), "%s%s", folder, e->fileName);
  // snprintf returns the length it needed, so a result equal to capacity already means a lost
  // character. A shortened path could name another file, hence the empty one.
  if (written < 0 || written >= capacity) {
    path[0] = '\0';
    return false;
  }
  return true;
}
