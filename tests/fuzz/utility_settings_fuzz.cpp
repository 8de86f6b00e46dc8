// Fuzz target: any syxdump.ini. Reading it never crashes or reads past a line, and
// its two text fields stay text of at most three characters.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "dumputil/utility_settings.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

std::string inputPath() {
  static std::string path;
  if (path.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/timbrix-fuzz-XXXXXX";
    if (!mkdtemp(&templ[0])) abort();
    path = templ + "/syxdump.ini";
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = inputPath();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);

  clearUtilitySettings();
  // The reader reports every bad line on standard error: keep the fuzzer's log short.
  fflush(stderr);
  int savedStderr = dup(STDERR_FILENO);
  int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDERR_FILENO);
  readSettingsFile(path.c_str());
  fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  close(devNull);

  check(strnlen(utilitySettings.interfaceName, sizeof utilitySettings.interfaceName) < sizeof utilitySettings.interfaceName);
  check(strnlen(utilitySettings.extension, sizeof utilitySettings.extension) < sizeof utilitySettings.extension);
  return 0;
}
