// Tone files: the 89-byte layout this editor writes, and the foreign sysex data
// (older files, other programs' dumps) it also reads.
#pragma once
#include <cstdint>

constexpr long currentToneFileSize = 89;

// Writes the image and midiChannel as the 89-byte layout. The file is replaced
// only by a complete new one: false when it could not be written, and then an
// existing file is left as it was.
bool saveToneFile(const char* path);

bool isCurrentToneFile(long size);

// Reads a tone into the image (current: the file was listed with 89 bytes).
// True when a tone was taken. False when the file could not be read, a current
// file lacks its headers, or a foreign file is too short for what it is taken
// as: the image is not touched then, so the caller's cleared tone stays.
bool loadToneFile(const char* path, bool current);

// Puts the 59 values of the first whole-tone message in a received dump into
// image 0..58. False, with the image untouched, when the file cannot be read or
// holds no complete whole-tone message.
bool extractToneFromDump(const char* path);
