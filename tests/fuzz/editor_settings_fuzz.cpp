// Fuzz target: any TIMBRIX.INI. Reading it never crashes and leaves settings the
// editor can use (a channel of 1-16, a sysex directory that ends in a backslash and
// holds no NUL byte); what is written back reads back as the same settings.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/tone/editor_settings.h"
#include "editor/frame/settings.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

// Once: a scratch directory as the current one, and the echo of each value read
// (the text screen writes to standard output) out of the way.
void enterScratchDirectory() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* tmp = getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/timbrix-fuzz-XXXXXX";
  if (!mkdtemp(&templ[0]) || chdir(templ.c_str()) != 0) abort();
  int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
}

void resetSettings() {
  editorSettings.mpuBase = 0x330;
  editorSettings.midiChannel = 1;
  strcpy(editorSettings.sysexDir, "SYX\\");
  strcpy(editorSettings.utilityPath, "SYXDUMP.EXE");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enterScratchDirectory();
  FILE* f = fopen("TIMBRIX.INI", "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);

  resetSettings();
  readSettingsFile();
  check(editorSettings.midiChannel >= 1 && editorSettings.midiChannel <= 16);
  size_t dirLength = strnlen(editorSettings.sysexDir, sizeof editorSettings.sysexDir);
  check(dirLength > 0 && dirLength < sizeof editorSettings.sysexDir);
  check(editorSettings.sysexDir[dirLength - 1] == '\\');
  check(strnlen(editorSettings.utilityPath, sizeof editorSettings.utilityPath) < sizeof editorSettings.utilityPath);

  EditorSettings first = editorSettings;
  if (!writeSettingsFile()) return 0;
  resetSettings();
  readSettingsFile();
  check(editorSettings.mpuBase == first.mpuBase);
  check(editorSettings.midiChannel == first.midiChannel);
  check(strcmp(editorSettings.sysexDir, first.sysexDir) == 0);
  if (first.utilityPath[0]) check(strcmp(editorSettings.utilityPath, first.utilityPath) == 0);
  return 0;
}
