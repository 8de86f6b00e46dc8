// Tone files: the 89-byte layout this editor writes, and the foreign sysex data
// (older files, other programs' dumps) it also reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jx8p/tone_file.h"

constexpr long currentToneFileSize = jx8p::toneFileSize;

// Writes the image and midiChannel as the 89-byte layout, values of 80h and more
// as 7Fh (sysexDataByte), so that a saved file is valid sysex. The file is replaced
// only by a complete new one: false when it could not be written, and then an
// existing file is left as it was.
bool saveToneFile(const char* path);

bool isCurrentToneFile(long size);

// Reads a tone into the image (current: the file was listed with 89 bytes).
// Foreign sysex data (first byte F0h) gives its first whole-tone message, other
// foreign data is bare values from byte 0. True when a tone was taken. False when
// the file could not be read, a current file lacks its headers, sysex data holds
// no whole-tone message, or fewer than 59 values follow: the image is not touched
// then.
bool loadToneFile(const char* path, bool current);
// The name of the tone loadToneFile would take from these bytes of a file, blanks
// at both ends removed; false, with "", when it would take none.
bool toneNameOfFile(const uint8_t* bytes, size_t size, bool current, char* name, int capacity);
// The bytes of a file as loading reads them (a larger file as far as 16 MiB), for
// whatever must name or index the tone that loading would take.
bool readToneFileBytes(const char* path, std::vector<uint8_t>& bytes);

// Puts the 59 values of the first whole-tone message in a received dump into
// image 0..58. False, with the image untouched, when the file cannot be read or
// holds no complete whole-tone message.
bool extractToneFromDump(const char* path);
