// Bank files.
#include "vjx8p/bank_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "vjx8p/panel.h"

// Turns the memory into a file of MIDI messages and back. Loading checks the size and each entry
// and collects the tones in a local array, which is copied to the caller only when all have
// passed. Saving builds the whole file in memory, writes it under a temporary name and renames it.
// Both use static buffers, so two loads or two saves must not run at once.
static const uint8_t toneNumberHeader[] = {0xF0, 0x41, 0x34, 0x00, 0x21, 0x20, 0x01, 0x00};
static const size_t channelOffset = 3;
static const uint8_t writeRequest = 0x02;
static const uint8_t sysexEnd = 0xF7;

// Lets a failing path end in one return statement; error may be null when the caller wants no
// text.
static bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return fail(error, std::string("cannot open bank file ") + path + ": " + std::strerror(errno));
  // One byte more than a bank file, so that a longer file shows as a wrong count instead of
  // passing as a cut-off good one.
  static uint8_t data[bankFileLength + 1];
  size_t got = std::fread(data, 1, sizeof data, file);
  std::fclose(file);
  if (got != static_cast<size_t>(bankFileLength)) {
    return fail(error, std::string("bank file ") + path + " has " + (got > static_cast<size_t>(bankFileLength) ? "more than " : "") +
                           std::to_string(got) + " bytes, a bank file has " + std::to_string(bankFileLength));
  }
  ToneValues loaded[memoryToneCount];
  for (int n = 0; n < memoryToneCount; n++) {
    const uint8_t* entry = data + n * bankEntryLength;
    const uint8_t* number = entry + wholeToneMessageLength;
    // The channel byte, entry[3], is not compared, so a bank saved on another channel loads too.
    bool tone = entry[0] == 0xF0 && entry[1] == 0x41 && entry[2] == 0x35 && entry[4] == 0x21 && entry[5] == 0x20 &&
                entry[6] == 0x01 && entry[wholeToneMessageLength - 1] == sysexEnd;
    // The bound on number[8] keeps the index into loaded within the array.
    bool toneNumber = number[0] == 0xF0 && number[1] == 0x41 && number[2] == 0x34 && number[4] == 0x21 &&
                      number[5] == 0x20 && number[6] == 0x01 && number[8] < memoryToneCount &&
                      number[toneNumberMessageLength - 1] == sysexEnd;
    if (!tone || !toneNumber) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " is not a whole-tone message followed by its tone number");
    }
    for (int i = 0; i < toneValueCount; i++) {
      if (entry[7 + i] & 0x80) return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " holds a byte of 128 or more");
    }
    // The number in the message decides the place, not the position in the file.
    std::memcpy(loaded[number[8]].values, entry + 7, toneValueCount);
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
  // In the same directory as the target, since rename works only within one file system; the
  // process id keeps two programs from sharing a temporary file.
  std::string temp = std::string(path) + ".tmp-" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return fail(error, "cannot write " + temp + ": " + std::strerror(errno));
  ssize_t written = write(fd, data, sizeof data);
  // The data has to be on disk before the rename makes it the bank file.
  bool ok = written == static_cast<ssize_t>(sizeof data) && fsync(fd) == 0;
  // Taken before close and unlink can change errno. A short write sets no errno, so a full disk is
  // assumed.
  int savedErrno = written < 0 ? errno : ENOSPC;
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(temp.c_str());
    return fail(error, "cannot write " + temp + ": " + std::strerror(savedErrno));
  }
  if (rename(temp.c_str(), path) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return fail(error, std::string("cannot replace ") + path + ": " + std::strerror(e));
  }
  return true;
}
