// Fuzz target: any file content handed to loadToneFile (both classes) and to
// extractToneFromDump. Neither may crash or read past the end, and each may
// change the image only as a tone read allows; a refused file leaves it alone.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/tone/tone_files.h"
#include "editor/tone/tone_record.h"

namespace {

std::string inputPath() {
  static std::string path;
  if (path.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/timbrix-fuzz-XXXXXX";
    if (!mkdtemp(&templ[0])) abort();
    path = templ + "/input.syx";
  }
  return path;
}

bool isHeader(const uint8_t* d, size_t size, size_t at) {
  return at + 5 <= size && d[at] == 0xF0 && d[at + 1] == 0x41 && d[at + 2] == 0x35 && d[at + 4] == 0x21;
}

void check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = inputPath();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);

  uint8_t cleared[toneRecordSize];
  clearTone();
  memcpy(cleared, tone.image, sizeof cleared);

  for (int current = 0; current < 2; current++) {
    clearTone();
    if (loadToneFile(path.c_str(), current)) {
      // A current file's values follow its header; foreign sysex (first byte F0)
      // gives its first whole-tone message; other data is bare values from byte 0.
      size_t from = 0;
      if (current) {
        from = 7;
      } else if (size && data[0] == 0xF0) {
        size_t h = 0;
        while (h + 5 <= size && !isHeader(data, size, h)) h++;
        from = h + 7;
      }
      check(size >= (current ? 89u : from + 59));
      for (int i = 0; i <= 58; i++) check(tone.image[i] == data[from + i]);
      if (current) {
        check(isHeader(data, size, 0) && data[67] == 0xF0 && data[68] == 0x41 && data[69] == 0x36 && data[71] == 0x21);
        for (int p = 0; p < 7; p++) check(tone.image[65 + p] == data[75 + 2 * p]);
        for (int i = 0; i < toneRecordSize; i++) check(tone.slots[i] == tone.image[i]);
      } else {
        for (int i = 65; i < 72; i++) check(tone.image[i] == cleared[i]);
      }
      for (int i = 59; i < 65; i++) check(tone.image[i] == 0);
      for (int i = 72; i < toneRecordSize; i++) check(tone.image[i] == 0);
    } else {
      check(memcmp(tone.image, cleared, sizeof cleared) == 0);
    }
  }

  clearTone();
  bool found = extractToneFromDump(path.c_str());
  size_t h = 0;
  while (h + 5 <= size && !isHeader(data, size, h)) h++;
  bool complete = h + 66 <= size;
  check(found == complete);
  if (found) {
    for (int i = 0; i <= 58; i++) check(tone.image[i] == data[h + 7 + i]);
    for (int i = 59; i < toneRecordSize; i++) check(tone.image[i] == cleared[i]);
  } else {
    check(memcmp(tone.image, cleared, sizeof cleared) == 0);
  }
  return 0;
}
