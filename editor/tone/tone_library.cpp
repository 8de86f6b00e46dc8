// The library's index: the folder read once, the same tones grouped, and the
// orders and the search the library page shows.
#include "editor/tone/tone_library.h"

#include <algorithm>
#include <cstring>

#include "editor/tone/tone_bank.h"
#include "editor/tone/tone_files.h"
#include "editor/tone/tone_likeness.h"
#include "jx8p/tone_file.h"
#include "platform/host/files.h"

namespace {

// The tone's group is only a placeholder here; groupSameTones sets it once all tones are in.
void addTone(ToneLibrary& library, const uint8_t* values, int file, int slot) {
  LibraryTone t;
  memcpy(t.values, values, jx8p::toneValueCount);
  jx8p::toneName(values, t.name, int(sizeof t.name));
  t.file = file;
  t.slot = slot;
  t.group = 0;
  library.tones.push_back(t);
}

// The file's tones into the library, read as a bank or as loading reads a tone.
void addFileTones(ToneLibrary& library, const DirectoryEntry& entry, const std::vector<uint8_t>& bytes) {
  // The index the file's entry will get when it is pushed below. Tones are added before their
  // file, so an entry must be pushed exactly when tones were added, or later tones would point at
  // the wrong file.
  const int file = int(library.files.size());
  // One bank serves all calls, so two threads must not build libraries at once.
  static ToneBank bank;
  if (long(bytes.size()) <= bankFileLimit && parseToneBank(bytes.data(), bytes.size(), bank)) {
    const size_t before = library.tones.size();
    for (int s = 0; s < bankToneCount; s++)
      if (bank.tones[s].filled) addTone(library, bank.tones[s].values, file, s);
    // A bank without a filled slot leaves no entry, and is not tried as a single tone either.
    if (library.tones.size() > before) library.files.push_back({entry.name, true, false});
    return;
  }
  const bool current = jx8p::isCurrentToneFile(long(entry.size));
  jx8p::FileTone tone;
  if (!jx8p::readToneFile(bytes.data(), bytes.size(), current, tone)) return;
  addTone(library, tone.values, file, libraryNoSlot);
  library.files.push_back({entry.name, false, current});
}

int compareNames(const LibraryTone& a, const LibraryTone& b) {
  // The ! reduces each first character to empty or not, so this line decides only when exactly one
  // name is empty.
  if (!a.name[0] != !b.name[0]) return a.name[0] ? -1 : 1;   // a tone without a name after every named one
  return strcmp(a.name, b.name);
}

// File index and slot settle what the names leave equal. No two tones buildToneLibrary adds share
// both, so the sorted order is the same on every run.
bool namedBefore(const ToneLibrary& library, int x, int y) {
  const LibraryTone& a = library.tones[size_t(x)];
  const LibraryTone& b = library.tones[size_t(y)];
  if (int c = compareNames(a, b)) return c < 0;
  if (a.file != b.file) {
    int c = strcmp(library.files[size_t(a.file)].name.c_str(), library.files[size_t(b.file)].name.c_str());
    if (c) return c < 0;
    return a.file < b.file;
  }
  return a.slot < b.slot;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Tries the text at each start in the name: "pad" is found in "SoftPad" at start 4. The test of
// start[i] stops at the name's end. An empty name holds nothing.
bool holdsIgnoringCase(const char* name, const char* text, size_t length) {
  for (const char* start = name; *start; start++) {
    size_t i = 0;
    while (i < length && start[i] && lowerAscii(start[i]) == lowerAscii(text[i])) i++;
    if (i == length) return true;
  }
  return false;
}

}  // namespace

void buildToneLibrary(ToneLibrary& library, const char* folder, const char* pattern) {
  library = ToneLibrary();
  std::vector<DirectoryEntry> found;
  if (!listDirectory(folder, pattern, found)) found.clear();   // an unreadable folder holds nothing
  library.files.reserve(found.size());
  library.tones.reserve(found.size() * 2);
  std::vector<uint8_t> bytes;
  std::string path;
  for (const DirectoryEntry& entry : found) {
    // No separator is put between the two, so folder must be empty or end in one.
    path.assign(folder).append(entry.name);
    if (!readToneFileBytes(path.c_str(), bytes)) continue;   // as loading reads it
    addFileTones(library, entry, bytes);
  }
  groupSameTones(library);
}

// Sorting by values, then by index, puts equal tones side by side, and each change of values opens
// a group. Tones with values A, B, A (A below B) give groupMembers 0, 2, 1, groupStart 0, 2, 3 and
// groups 0, 1, 0.
void groupSameTones(ToneLibrary& library) {
  std::vector<int>& members = library.groupMembers;
  const int count = int(library.tones.size());
  members.resize(size_t(count));
  for (int t = 0; t < count; t++) members[size_t(t)] = t;
  const auto& tones = library.tones;
  std::sort(members.begin(), members.end(), [&tones](int x, int y) {
    int c = memcmp(tones[size_t(x)].values, tones[size_t(y)].values, jx8p::toneValueCount);
    return c ? c < 0 : x < y;
  });
  library.groupStart.clear();
  for (int i = 0; i < count; i++) {
    const int t = members[size_t(i)];
    if (i == 0 || memcmp(tones[size_t(t)].values, tones[size_t(members[size_t(i - 1)])].values,
                         jx8p::toneValueCount) != 0)
      library.groupStart.push_back(i);
    library.tones[size_t(t)].group = int(library.groupStart.size()) - 1;
  }
  // The closing entry gives the last group an end like the others; an empty library has just this
  // 0.
  library.groupStart.push_back(count);
}

// The group's size less tone t itself. It holds only while the groups match the tones, so
// groupSameTones must run again after tones change.
int sameToneCount(const ToneLibrary& library, int t) {
  const int g = library.tones[size_t(t)].group;
  return library.groupStart[size_t(g) + 1] - library.groupStart[size_t(g)] - 1;
}

// Members stand in ascending order, so this is the lowest other index, found within two looks.
int firstSameTone(const ToneLibrary& library, int t) {
  const int g = library.tones[size_t(t)].group;
  for (int i = library.groupStart[size_t(g)]; i < library.groupStart[size_t(g) + 1]; i++)
    if (library.groupMembers[size_t(i)] != t) return library.groupMembers[size_t(i)];
  return -1;
}

void orderByName(const ToneLibrary& library, std::vector<int>& order) {
  order.resize(library.tones.size());
  for (size_t t = 0; t < order.size(); t++) order[t] = int(t);
  std::sort(order.begin(), order.end(), [&library](int x, int y) { return namedBefore(library, x, y); });
}

void orderByLikeness(const ToneLibrary& library, const uint8_t* values, std::vector<int>& order,
                     std::vector<int>& distances) {
  distances.resize(library.tones.size());
  // Measured once per tone before sorting, so the comparison only looks distances up. They stay
  // indexed by tone: the distance of the nearest is distances[order[0]].
  for (size_t t = 0; t < distances.size(); t++) distances[t] = toneDistance(values, library.tones[t].values);
  order.resize(library.tones.size());
  for (size_t t = 0; t < order.size(); t++) order[t] = int(t);
  std::sort(order.begin(), order.end(), [&library, &distances](int x, int y) {
    if (distances[size_t(x)] != distances[size_t(y)]) return distances[size_t(x)] < distances[size_t(y)];
    return namedBefore(library, x, y);
  });
}

void searchByName(const ToneLibrary& library, const std::vector<int>& order, const char* text,
                  std::vector<int>& found) {
  // found must be another vector than order, which this would otherwise empty before it is read.
  found.clear();
  const size_t length = strlen(text);
  if (length == 0) {
    found = order;
    return;
  }
  for (int t : order)
    if (holdsIgnoringCase(library.tones[size_t(t)].name, text, length)) found.push_back(t);
}
