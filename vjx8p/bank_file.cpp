// Bank files.
#include "vjx8p/bank_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "vjx8p/panel.h"
#include "vjx8p/safe_file.h"

static const uint8_t toneNumberHeader[] = {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00};
static const size_t channelOffset = 3;
static const uint8_t writeRequest = 0x02;
static const uint8_t sysexEnd = 0xF7;

static bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// "1, 5, 7" or "1-32": tone numbers as the user counts them.
static std::string toneList(const bool listed[memoryToneCount]) {
  std::string text;
  for (int n = 0; n < memoryToneCount; n++) {
    if (!listed[n]) continue;
    int last = n;
    while (last + 1 < memoryToneCount && listed[last + 1]) last++;
    if (!text.empty()) text += ", ";
    text += std::to_string(n + 1);
    if (last > n) text += "-" + std::to_string(last + 1);
    n = last;
  }
  return text;
}

bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error, std::string* warning) {
  std::string content;
  std::string why;
  if (!readRegularFile(path, static_cast<size_t>(bankFileLength), content, &why)) return fail(error, "bank file: " + why);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(content.data());
  size_t got = content.size();
  if (got != static_cast<size_t>(bankFileLength)) {
    return fail(error, std::string("bank file ") + path + " has " + (got > static_cast<size_t>(bankFileLength) ? "more than " : "") +
                           std::to_string(got) + " bytes, a bank file has " + std::to_string(bankFileLength));
  }
  ToneValues loaded[memoryToneCount];
  bool named[memoryToneCount] = {};
  bool namedAgain[memoryToneCount] = {};
  for (ToneValues& tone : loaded) tone = clearedTone();
  for (int n = 0; n < memoryToneCount; n++) {
    const uint8_t* entry = data + n * bankEntryLength;
    const uint8_t* number = entry + wholeToneMessageLength;
    bool tone = entry[0] == 0xF0 && entry[1] == 0x41 && entry[2] == 0x35 && entry[4] == 0x21 && entry[5] == 0x20 &&
                entry[6] == 0x01 && entry[wholeToneMessageLength - 1] == sysexEnd;
    bool toneNumber = number[0] == 0xF0 && number[1] == 0x41 && number[2] == 0x34 && number[4] == 0x21 &&
                      number[5] == 0x20 && number[6] == 0x01 && number[8] < memoryToneCount &&
                      number[toneNumberMessageLength - 1] == sysexEnd;
    if (!tone || !toneNumber) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " is not a whole-tone message followed by its tone number");
    }
    for (int i = 0; i < toneValueCount; i++) {
      if (entry[7 + i] & 0x80) return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " holds a byte of 128 or more");
    }
    // A tone number given twice keeps the first tone given for it.
    if (named[number[8]]) {
      namedAgain[number[8]] = true;
      continue;
    }
    named[number[8]] = true;
    std::memcpy(loaded[number[8]].values, entry + 7, toneValueCount);
  }
  bool unnamed[memoryToneCount];
  bool anyAgain = false, anyUnnamed = false;
  for (int n = 0; n < memoryToneCount; n++) {
    unnamed[n] = !named[n];
    anyAgain = anyAgain || namedAgain[n];
    anyUnnamed = anyUnnamed || unnamed[n];
  }
  if (warning) warning->clear();
  if (warning && (anyAgain || anyUnnamed)) {
    *warning = std::string("bank file ") + path + ":";
    if (anyAgain) *warning += " tone numbers given more than once: " + toneList(namedAgain) + " (the first kept);";
    if (anyUnnamed) *warning += " tones no entry gives: " + toneList(unnamed) + " (cleared);";
    warning->back() = '.';
  }
  std::memcpy(memory, loaded, sizeof loaded);
  return true;
}

bool saveBankFile(const char* path, const ToneValues memory[memoryToneCount], int channel, std::string* error) {
  static uint8_t data[bankFileLength];
  for (int n = 0; n < memoryToneCount; n++) {
    uint8_t* entry = data + n * bankEntryLength;
    buildWholeTone(memory[n], channel, entry);
    uint8_t* number = entry + wholeToneMessageLength;
    std::memcpy(number, toneNumberHeader, sizeof toneNumberHeader);
    number[channelOffset] = static_cast<uint8_t>((channel - 1) & 0x0F);
    number[8] = static_cast<uint8_t>(n);
    number[9] = writeRequest;
    number[10] = sysexEnd;
  }
  std::string why;
  if (!replaceFile(path, data, sizeof data, &why)) return fail(error, why);
  return true;
}
