// Bank files.
#include "vjx8p/bank_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "vjx8p/panel.h"
#include "vjx8p/safe_file.h"

// Returns false in every case, so a caller can set the message and leave in one statement. The
// error pointer may be null.
static bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// "1, 5, 7" or "1-32": tone numbers as the user counts them.
static std::string toneList(const bool listed[memoryToneCount]) {
  std::string text;
  for (int n = 0; n < memoryToneCount; n++) {
    if (!listed[n]) continue;
    // Grows a run of neighbours from n, then the loop goes on after it. With indices 0, 1, 2 and 6
    // listed the text is "1-3, 7".
    int last = n;
    while (last + 1 < memoryToneCount && listed[last + 1]) last++;
    if (!text.empty()) text += ", ";
    text += std::to_string(n + 1);
    if (last > n) text += "-" + std::to_string(last + 1);
    n = last;
  }
  return text;
}

// Everything is parsed into a local array and copied out in the last step, so each early return
// leaves the caller's memory as it was.
bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error, std::string* warning) {
  std::string content;
  std::string why;
  if (!readRegularFile(path, static_cast<size_t>(bankFileLength), content, &why)) return fail(error, "bank file: " + why);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(content.data());
  size_t got = content.size();
  // The loop below reads at fixed offsets with no bounds checks of its own, so it depends on the
  // exact length being settled here.
  if (got != static_cast<size_t>(bankFileLength)) {
    return fail(error, std::string("bank file ") + path + " has " + (got > static_cast<size_t>(bankFileLength) ? "more than " : "") +
                           std::to_string(got) + " bytes, a bank file has " + std::to_string(bankFileLength));
  }
  ToneValues loaded[memoryToneCount];
  bool named[memoryToneCount] = {};
  bool namedAgain[memoryToneCount] = {};
  // Slots that no entry names keep this cleared tone.
  for (ToneValues& tone : loaded) tone = clearedTone();
  for (int n = 0; n < memoryToneCount; n++) {
    const uint8_t* entry = data + n * bankEntryLength;
    const uint8_t* number = entry + wholeToneMessageLength;
    bool tone = jx8p::isFramedMessage(entry, wholeToneMessageLength, jx8p::operationAllParameters, jx8p::levelTone);
    // The slot is checked against memoryToneCount before it is used as an index into named and
    // loaded.
    bool toneNumber = jx8p::isFramedMessage(number, toneNumberMessageLength, jx8p::operationToneNumber, jx8p::levelTone) &&
                      number[jx8p::toneNumberSlotAt] < memoryToneCount;
    if (!tone || !toneNumber) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " is not a whole-tone message followed by its tone number");
    }
    if (!jx8p::allDataBytes(entry + jx8p::headerLength, toneValueCount)) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " holds a byte of 128 or more");
    }
    // A tone number given twice keeps the first tone given for it.
    int slot = number[jx8p::toneNumberSlotAt];
    if (named[slot]) {
      namedAgain[slot] = true;
      continue;
    }
    named[slot] = true;
    std::memcpy(loaded[slot].values, entry + jx8p::headerLength, toneValueCount);
  }
  bool unnamed[memoryToneCount];
  bool anyAgain = false, anyUnnamed = false;
  for (int n = 0; n < memoryToneCount; n++) {
    unnamed[n] = !named[n];
    anyAgain = anyAgain || namedAgain[n];
    anyUnnamed = anyUnnamed || unnamed[n];
  }
  // Cleared even when there is nothing to report, so text from an earlier load does not linger. A
  // refused file returns before this and leaves the warning alone.
  if (warning) warning->clear();
  if (warning && (anyAgain || anyUnnamed)) {
    *warning = std::string("bank file ") + path + ":";
    if (anyAgain) *warning += " tone numbers given more than once: " + toneList(namedAgain) + " (the first kept);";
    if (anyUnnamed) *warning += " tones no entry gives: " + toneList(unnamed) + " (cleared);";
    // Each part ends in a semicolon and at least one part was added, so this turns the last
    // semicolon into the full stop.
    warning->back() = '.';
  }
  // The size has to come from loaded: memory is an array parameter, thus a pointer, and its sizeof
  // would be that of the pointer.
  std::memcpy(memory, loaded, sizeof loaded);
  return true;
}

// The buffer is static and shared between calls, so two saves must not run at the same time.
bool saveBankFile(const char* path, const ToneValues memory[memoryToneCount], int channel, std::string* error) {
  static uint8_t data[bankFileLength];
  for (int n = 0; n < memoryToneCount; n++) {
    // The slot written is the index itself, so a saved file names each tone once and loads without
    // a warning.
    jx8p::bankEntryMessages(memory[n].values, n, jx8p::channelByte(channel), data + n * bankEntryLength);
  }
  std::string why;
  if (!replaceFile(path, data, sizeof data, &why)) return fail(error, why);
  return true;
}
