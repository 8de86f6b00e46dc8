// Reading and writing the tone file's layouts.
#include "jx8p/tone_file.h"

#include <cstring>

namespace jx8p {

namespace {

bool readCurrent(const uint8_t* b, size_t size, FileTone& t) {
  // The size test covers both messages, 67 + 22 bytes, so the fixed offsets below can be read
  // without further tests.
  if (size < size_t(toneFileSize) || !messageStartsAt(b, size, 0, operationAllParameters) ||
      !messageStartsAt(b, size, toneFilePatchAt, operationParameterPairs))
    return false;
  memcpy(t.values, b + headerLength, toneValueCount);
  // The values stand at the odd places after byte 74: setting 0 at 75, setting 6 at 87.
  for (int p = 0; p < patchValueCount; p++) t.patch[p] = b[toneFilePairsAt + 2 * p + 1];
  t.hasPatch = true;
  return true;
}

bool readForeign(const uint8_t* b, size_t size, FileTone& t) {
  if (size == 0) return false;
  // Bare values are read from byte 0; data that begins with F0 moves this past the header of the
  // message found.
  long from = 0;
  if (b[0] == sysexStart) {
    long start = findWholeTone(b, size);
    if (start < 0) return false;
    from = start + headerLength;
  }
  if (size_t(from) + toneValueCount > size) return false;
  memcpy(t.values, b + from, toneValueCount);
  // t.patch keeps whatever it held before, so callers must look at hasPatch first.
  t.hasPatch = false;
  return true;
}

}  // namespace

bool isCurrentToneFile(long size) { return size == toneFileSize; }

bool readToneFile(const uint8_t* bytes, size_t size, bool current, FileTone& tone) {
  return current ? readCurrent(bytes, size, tone) : readForeign(bytes, size, tone);
}

long findWholeTone(const uint8_t* bytes, size_t size) {
  for (size_t at = 0; at < size; at++)
    if (messageStartsAt(bytes, size, at, operationAllParameters)) return long(at);
  return -1;
}

bool readDumpTone(const uint8_t* bytes, size_t size, uint8_t* values) {
  long start = findWholeTone(bytes, size);
  // A negative start is ruled out before the conversion to size_t, which would turn it into a huge
  // offset.
  if (start < 0 || size_t(start) + headerLength + toneValueCount > size) return false;
  memcpy(values, bytes + start + headerLength, toneValueCount);
  return true;
}

void writeToneFile(const uint8_t* values, const uint8_t* patch, uint8_t cc, uint8_t* out) {
  // writeWholeTone and writeParameters copy bytes as they are, so the limiting to 7Fh has to
  // happen here, in local copies.
  uint8_t sendable[toneValueCount];
  for (int i = 0; i < toneValueCount; i++) sendable[i] = dataByte(values[i]);
  writeWholeTone(sendable, cc, out);
  uint8_t pairs[2 * patchValueCount];
  for (int p = 0; p < patchValueCount; p++) {
    pairs[2 * p] = uint8_t(p);
    pairs[2 * p + 1] = dataByte(patch[p]);
  }
  // The second message starts at byte 67 and takes 22 bytes, which makes the 89 of toneFileSize.
  writeParameters(levelPatch, pairs, patchValueCount, cc, out + toneFilePatchAt);
}

}  // namespace jx8p
