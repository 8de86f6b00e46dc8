// The messages' table, recognising them and writing them.
#include "jx8p/messages.h"

#include <cstring>

namespace jx8p {

// No two rows share both operation and level: the parameter messages have the same operation and
// differ in level. The first row whose header matches therefore settles the kind.
const MessageLayout messageLayouts[messageKindCount] = {
    {messageWholeTone, operationAllParameters, levelTone, wholeToneLength},
    {messageToneParameters, operationParameterPairs, levelTone, 0},
    {messagePatchParameters, operationParameterPairs, levelPatch, 0},
    {messageToneNumber, operationToneNumber, levelTone, toneNumberLength},
};

// Channel 1 gives 0 and 16 gives 15; 17 wraps to 0, and 0 wraps to 15.
uint8_t channelByte(int channel) { return uint8_t((channel - 1) & 0x0F); }

uint8_t dataByte(uint16_t value) {
  // The high byte is dropped before the limit is applied, so 0105h gives 05h, while 0180h gives
  // 7Fh.
  uint8_t low = uint8_t(value & 0xFF);
  return low > highestDataByte ? highestDataByte : low;
}

// v must hold ten bytes and capacity must be at least 1, because the terminator is written even
// when no character fits. A name of ten blanks comes out empty.
void toneName(const uint8_t* v, char* name, int capacity) {
  int from = 0, to = toneNameLength;
  while (from < to && v[from] == ' ') from++;
  while (to > from && v[to - 1] == ' ') to--;
  int n = 0;
  for (int i = from; i < to && n < capacity - 1; i++) name[n++] = char(v[i]);
  name[n] = '\0';
}

bool allDataBytes(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (bytes[i] & 0x80) return false;
  return true;
}

bool messageStartsAt(const uint8_t* b, size_t size, size_t at, uint8_t operation) {
  // The size test comes first, so that the reads up to offset 4 stay inside the data.
  return at + 5 <= size && b[at] == sysexStart && b[at + 1] == rolandId && b[at + operationAt] == operation &&
         b[at + formatAt] == jx8pFormat;
}

bool hasHeader(const uint8_t* m, size_t length, uint8_t operation, uint8_t level) {
  return length >= size_t(headerLength) && messageStartsAt(m, length, 0, operation) && m[channelAt] < channelCount &&
         m[levelAt] == level && m[groupAt] == groupOne;
}

bool isFramedMessage(const uint8_t* m, size_t length, uint8_t operation, uint8_t level) {
  // One byte more than the header is asked for, so that the closing F7 stands after the group
  // byte. Unlike hasHeader, this takes a channel byte of 16 or more.
  return length >= size_t(headerLength) + 1 && messageStartsAt(m, length, 0, operation) && m[levelAt] == level &&
         m[groupAt] == groupOne && m[length - 1] == sysexEnd;
}

MessageKind recogniseMessage(const uint8_t* m, size_t length) {
  // At least eight bytes from here on, so the subtraction that gives pairBytes cannot wrap below
  // zero.
  if (length < size_t(headerLength) + 1 || m[length - 1] != sysexEnd) return messageKindCount;
  for (const MessageLayout& l : messageLayouts) {
    if (!hasHeader(m, length, l.operation, l.level)) continue;
    size_t pairBytes = length - headerLength - 1;
    // With length 0 in the table, a 10-byte message passes with one pair; 8 bytes hold no pair and
    // 11 leave half a pair over, so both fail.
    bool fits = l.length ? length == size_t(l.length) : pairBytes >= 2 && pairBytes % 2 == 0;
    return fits ? l.kind : messageKindCount;
  }
  return messageKindCount;
}

int toneNumberSlot(const uint8_t* b, size_t size, size_t at) {
  // The length test guards the later reads at offsets 10 and 8. Level, group and the request byte
  // are not compared.
  if (at + toneNumberLength > size || !messageStartsAt(b, size, at, operationToneNumber) ||
      b[at + toneNumberLength - 1] != sysexEnd)
    return -1;
  return b[at + toneNumberSlotAt] < memoryToneCount ? b[at + toneNumberSlotAt] : -1;
}

void writeHeader(uint8_t operation, uint8_t level, uint8_t cc, uint8_t* out) {
  // The order must agree with operationAt to groupAt, through which the recognising functions read
  // these bytes back.
  const uint8_t header[headerLength] = {sysexStart, rolandId, operation, cc, jx8pFormat, level, groupOne};
  memcpy(out, header, headerLength);
}

void writeWholeTone(const uint8_t* values, uint8_t cc, uint8_t* out) {
  writeHeader(operationAllParameters, levelTone, cc, out);
  // The values are copied unchanged, so the caller has to bring them below 80h first, as
  // writeToneFile does. They fill bytes 7 to 65 and F7 takes byte 66.
  memcpy(out + headerLength, values, toneValueCount);
  out[wholeToneLength - 1] = sysexEnd;
}

size_t writeParameters(uint8_t level, const uint8_t* pairs, int pairCount, uint8_t cc, uint8_t* out) {
  writeHeader(operationParameterPairs, level, cc, out);
  memcpy(out + headerLength, pairs, size_t(2 * pairCount));
  // Seven pairs give 7 + 14 = 21, the index of F7, and a returned length of 22.
  size_t n = size_t(headerLength + 2 * pairCount);
  out[n++] = sysexEnd;
  return n;
}

void writeToneNumber(int slot, uint8_t request, uint8_t cc, uint8_t* out) {
  writeHeader(operationToneNumber, levelTone, cc, out);
  out[headerLength] = 0x00;
  out[toneNumberSlotAt] = uint8_t(slot);
  out[toneNumberRequestAt] = request;
  out[toneNumberLength - 1] = sysexEnd;
}

void writeProgramChange(uint8_t cc, int program, uint8_t* out) {
  // The mask keeps a cc above 15 from altering the status half of the byte: 12h gives C2h.
  out[0] = uint8_t(programChange | (cc & 0x0F));
  out[1] = uint8_t(program);
}

}  // namespace jx8p
