// Reading and writing tone files. Every read first gathers all the bytes it needs
// and only then changes the tone, so a short or unreadable file leaves it alone.
#include "editor/tone/tone_files.h"

#include "editor/frame/editor_settings.h"
#include "editor/tone/jx8p_protocol.h"
#include "editor/tone/tone_record.h"
#include "platform/host/files.h"

namespace {

constexpr long toneValuesOffset = 7;      // after F0 41 35 cc 21 20 01
constexpr long patchHeaderOffset = 67;    // F0 41 36 cc 21 30 01
constexpr long patchPairsOffset = 74;

bool readAt(HostFile* f, long offset, uint8_t* buffer, long n) {
  return fileSeek(f, offset) && fileRead(f, buffer, n) == n;
}

bool isWholeToneHeader(const uint8_t* b) {
  return b[0] == sysexStart && b[1] == rolandId && b[2] == operationAllParameters && b[4] == jx8pFormat;
}

bool isPatchHeader(const uint8_t* b) {
  return b[0] == sysexStart && b[1] == rolandId && b[2] == operationParameterPairs && b[4] == jx8pFormat;
}

// Offset of the first F0 41 35 xx 21 in the file, or -1.
long findWholeToneHeader(HostFile* f) {
  static uint8_t window[4096];
  long windowStart = 0;   // file offset of window[0]
  long filled = 0;
  if (!fileSeek(f, 0)) return -1;
  for (;;) {
    long got = fileRead(f, window + filled, long(sizeof window) - filled);
    if (got < 0) return -1;
    filled += got;
    for (long i = 0; i + 5 <= filled; i++)
      if (isWholeToneHeader(window + i)) return windowStart + i;
    if (got == 0) return -1;
    // Keep the last four bytes: a header may straddle the refill.
    long keep = filled < 4 ? filled : 4;
    for (long i = 0; i < keep; i++) window[i] = window[filled - keep + i];
    windowStart += filled - keep;
    filled = keep;
  }
}

bool loadCurrentFile(HostFile* f) {
  uint8_t bytes[currentToneFileSize];
  if (!readAt(f, 0, bytes, currentToneFileSize)) return false;
  if (!isWholeToneHeader(bytes) || !isPatchHeader(bytes + patchHeaderOffset)) return false;
  for (int i = 0; i < toneValueCount; i++) tone.image[i] = bytes[toneValuesOffset + i];
  // Number-value pairs: the value is what stays, the numbers are not checked.
  for (int p = 0; p < patchValueCount; p++) tone.image[firstPatchSlot + p] = bytes[patchPairsOffset + 2 * p + 1];
  syncSlotsFromImage();
  return true;
}

// Sysex data (the first byte F0h) gives the first whole-tone message in it; other
// data, as older files of the editor, is a bare tone from its first byte.
bool loadForeignFile(HostFile* f) {
  uint8_t first;
  uint8_t values[toneValueCount];
  if (!readAt(f, 0, &first, 1)) return false;
  long from = 0;
  if (first == 0xF0) {
    long header = findWholeToneHeader(f);
    if (header < 0) return false;
    from = header + toneValuesOffset;
  }
  if (!readAt(f, from, values, toneValueCount)) return false;
  clearTone();   // foreign data carries no patch settings: the defaults stand
  for (int i = 0; i < toneValueCount; i++) tone.image[i] = values[i];
  return true;
}

}  // namespace

bool saveToneFile(const char* path) {
  uint8_t cc = uint8_t((editorSettings.midiChannel - 1) & 0x0F);
  uint8_t bytes[currentToneFileSize];
  int n = 0;
  const uint8_t toneHeader[7] = {sysexStart, rolandId, operationAllParameters, cc, jx8pFormat, levelTone, groupOne};
  for (uint8_t b : toneHeader) bytes[n++] = b;
  for (int i = 0; i < toneValueCount; i++) bytes[n++] = sysexDataByte(tone.image[i]);
  bytes[n++] = sysexEnd;
  const uint8_t patchHeader[7] = {sysexStart, rolandId, operationParameterPairs, cc, jx8pFormat, levelPatch, groupOne};
  for (uint8_t b : patchHeader) bytes[n++] = b;
  for (int p = 0; p < patchValueCount; p++) {
    bytes[n++] = uint8_t(p);
    bytes[n++] = sysexDataByte(tone.image[firstPatchSlot + p]);
  }
  bytes[n++] = sysexEnd;
  return replaceFile(path, bytes, size_t(n));
}

bool isCurrentToneFile(long size) { return size == currentToneFileSize; }

bool loadToneFile(const char* path, bool current) {
  HostFile* f = fileOpenRead(path);
  if (!f) return false;
  bool ok = current ? loadCurrentFile(f) : loadForeignFile(f);
  fileClose(f);
  return ok;
}

bool extractToneFromDump(const char* path) {
  HostFile* f = fileOpenRead(path);
  if (!f) return false;
  uint8_t values[toneValueCount];
  long header = findWholeToneHeader(f);
  bool ok = header >= 0 && readAt(f, header + toneValuesOffset, values, toneValueCount);
  fileClose(f);
  if (!ok) return false;
  for (int i = 0; i < toneValueCount; i++) tone.image[i] = values[i];
  return true;
}
