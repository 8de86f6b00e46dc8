// Bank files.
#include "vjx8p/bank_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "vjx8p/panel.h"

static bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return fail(error, std::string("cannot open bank file ") + path + ": " + std::strerror(errno));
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
    bool tone = jx8p::isFramedMessage(entry, wholeToneMessageLength, jx8p::operationAllParameters, jx8p::levelTone);
    bool toneNumber = jx8p::isFramedMessage(number, toneNumberMessageLength, jx8p::operationToneNumber, jx8p::levelTone) &&
                      number[jx8p::toneNumberSlotAt] < memoryToneCount;
    if (!tone || !toneNumber) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " is not a whole-tone message followed by its tone number");
    }
    if (!jx8p::allDataBytes(entry + jx8p::headerLength, toneValueCount)) {
      return fail(error, std::string("bank file ") + path + ": tone " + std::to_string(n + 1) + " holds a byte of 128 or more");
    }
    std::memcpy(loaded[number[jx8p::toneNumberSlotAt]].values, entry + jx8p::headerLength, toneValueCount);
  }
  std::memcpy(memory, loaded, sizeof loaded);
  return true;
}

bool saveBankFile(const char* path, const ToneValues memory[memoryToneCount], int channel, std::string* error) {
  static uint8_t data[bankFileLength];
  for (int n = 0; n < memoryToneCount; n++) {
    jx8p::bankEntryMessages(memory[n].values, n, jx8p::channelByte(channel), data + n * bankEntryLength);
  }
  std::string temp = std::string(path) + ".tmp-" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return fail(error, "cannot write " + temp + ": " + std::strerror(errno));
  ssize_t written = write(fd, data, sizeof data);
  bool ok = written == static_cast<ssize_t>(sizeof data) && fsync(fd) == 0;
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
