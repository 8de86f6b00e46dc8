// Fuzz target: any bytes as vjx8p's bank file. Loading never crashes; a bank it
// takes holds only 7-bit values, is written back whole and opens again the same,
// without a warning; a bank it refuses leaves the memory as it was.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vjx8p/bank_file.h"
#include "vjx8p/safe_file.h"

static std::string scratchPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratchPath("vjx8p-bank-fuzz.syx");
  std::string error, warning;
  if (!replaceFile(path.c_str(), data, size, &error)) abort();
  static ToneValues memory[memoryToneCount], again[memoryToneCount], before[memoryToneCount];
  std::memset(memory, 0xAA, sizeof memory);
  std::memcpy(before, memory, sizeof memory);
  if (!loadBankFile(path.c_str(), memory, &error, &warning)) {
    if (error.empty() || std::memcmp(memory, before, sizeof memory) != 0) abort();
    return 0;
  }
  for (const ToneValues& tone : memory)
    for (uint8_t v : tone.values)
      if (v > 127) abort();
  if (!saveBankFile(path.c_str(), memory, 1 + data[0] % 16, &error)) abort();
  if (!loadBankFile(path.c_str(), again, &error, &warning) || !warning.empty()) abort();
  if (std::memcmp(memory, again, sizeof memory) != 0) abort();
  return 0;
}
