// Reading and writing tone files. Every read first gathers all the bytes of the
// file and only then changes the tone, so a short or unreadable file leaves it
// alone; the layouts are jx8p/tone_file's.
#include "editor/tone/tone_files.h"

#include <cstring>
#include <vector>

#include "editor/tone/editor_settings.h"
#include "editor/tone/tone_record.h"
#include "jx8p/tone_file.h"
#include "platform/host/files.h"

namespace {

constexpr size_t toneFileReadLimit = size_t(1) << 24;   // larger files are read this far

bool readFileTone(const char* path, bool current, jx8p::FileTone& t) {
  std::vector<uint8_t> bytes;
  return readToneFileBytes(path, bytes) && jx8p::readToneFile(bytes.data(), bytes.size(), current, t);
}

}  // namespace

bool readToneFileBytes(const char* path, std::vector<uint8_t>& bytes) {
  return readWholeFile(path, bytes, toneFileReadLimit);
}

bool saveToneFile(const char* path) {
  uint8_t bytes[currentToneFileSize];
  jx8p::writeToneFile(tone.image, tone.image + firstPatchSlot, jx8p::channelByte(editorSettings.midiChannel), bytes);
  return replaceFile(path, bytes, sizeof bytes);
}

bool isCurrentToneFile(long size) { return jx8p::isCurrentToneFile(size); }

bool loadToneFile(const char* path, bool current) {
  jx8p::FileTone t;
  if (!readFileTone(path, current, t)) return false;
  if (t.hasPatch) {
    memcpy(tone.image, t.values, toneValueCount);
    memcpy(tone.image + firstPatchSlot, t.patch, patchValueCount);
    syncSlotsFromImage();
  } else {
    clearTone();   // foreign data carries no patch settings: the defaults stand
    memcpy(tone.image, t.values, toneValueCount);
  }
  return true;
}

bool toneNameOfFile(const uint8_t* bytes, size_t size, bool current, char* name, int capacity) {
  jx8p::FileTone t;
  name[0] = '\0';
  if (!jx8p::readToneFile(bytes, size, current, t)) return false;
  jx8p::toneName(t.values, name, capacity);
  return true;
}

bool extractToneFromDump(const char* path) {
  std::vector<uint8_t> bytes;
  uint8_t values[toneValueCount];
  if (!readToneFileBytes(path, bytes) || !jx8p::readDumpTone(bytes.data(), bytes.size(), values))
    return false;
  memcpy(tone.image, values, toneValueCount);
  return true;
}
