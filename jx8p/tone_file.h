// Tone files: the 89-byte layout of one tone with its patch settings, and the
// foreign data other files hold (sysex dumps, bare values).
//
//   current   89 bytes: the whole-tone message, then the patch settings as
//             F0 41 36 cc 21 30 01, seven pairs 00 v0 .. 06 v6, F7
//   sysex     first byte F0: the first whole-tone message in the data
//   bare      anything else: the tone's 59 values from byte 0
//
// Which a file is read as: current when it has 89 bytes (isCurrentToneFile), else
// by its first byte; a file that isToneBank is a bank before it is a tone.
#pragma once
#include <cstddef>
#include <cstdint>

#include "jx8p/messages.h"

namespace jx8p {

constexpr long toneFileSize = 89;
constexpr long toneFilePatchAt = wholeToneLength;                 // 67
constexpr long toneFilePairsAt = toneFilePatchAt + headerLength;  // 74

struct FileTone {
  uint8_t values[toneValueCount];
  uint8_t patch[patchValueCount];
  bool hasPatch;   // only the current layout carries patch settings
};

bool isCurrentToneFile(long size);
// The tone a file's bytes hold, read as current (true) or foreign. False when a
// current file lacks its headers, sysex data holds no whole-tone message, or fewer
// than 59 values follow. Number-value pairs: the values count, the numbers are not
// checked.
bool readToneFile(const uint8_t* bytes, size_t size, bool current, FileTone& tone);
// The offset of the first whole-tone message's start (F0 41 35 cc 21), -1 for none.
long findWholeTone(const uint8_t* bytes, size_t size);
// The 59 values of the first whole-tone message in a received dump. False when it
// holds none with all its values.
bool readDumpTone(const uint8_t* bytes, size_t size, uint8_t* values);
// The 89 bytes of a tone file, values of 80h and more as 7Fh (dataByte) so that
// the file is valid sysex.
void writeToneFile(const uint8_t* values, const uint8_t* patch, uint8_t cc, uint8_t* out);

}  // namespace jx8p
