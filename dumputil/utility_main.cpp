#include "dumputil/utility_main.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "platform/host/console.h"
#include "platform/host/files.h"
#include "platform/machine/cpu.h"
#include "platform/host/machine_start.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t maxNameLength = 79;

// A name is there when it can be read, or when something of that name stands in
// the way even though it cannot be read (then it must not be overwritten).
bool nameTaken(const char* name) { return fileExists(name) || fileSize(name) >= 0; }

void transferOne(const char* argument) {
  char name[maxNameLength + 1];
  if (strlen(argument) > maxNameLength) {
    fprintf(stderr, "File name too long: %s\n", argument);
    return;
  }
  size_t i = 0;
  for (; argument[i]; i++) name[i] = char(toupper(static_cast<unsigned char>(argument[i])));
  name[i] = 0;
  if (!nameTaken(name) && !strchr(name, '.') && utilitySettings.extension[0]) {
    if (strlen(name) + 1 + strlen(utilitySettings.extension) > maxNameLength) {
      fprintf(stderr, "File name too long: %s.%s\n", name, utilitySettings.extension);
      return;
    }
    strcat(name, ".");
    strcat(name, utilitySettings.extension);
  }
  if (fileExists(name))
    sendFile(name);
  else if (nameTaken(name))
    fprintf(stderr, "Error! Couldn't read file %s!\n", name);
  else
    receiveDump(name);
}

}  // namespace

int utilityMain(int argc, char** argv) {
  printf("SYXDUMP ver 4.0\n\n");
  std::string machineError;
  if (!machineStart("SYXDUMP", machineError)) {
    fprintf(stderr, "%s\n", machineError.c_str());
    return 2;
  }
  interruptControllersAttach();

  char path[4096];
  settingsPath(path, sizeof path);
  if (!nameTaken(path)) {
    if (!writeSettingsFile(path)) return 1;
    printf("%s created, please check the settings!\n", path);
    return 0;
  }
  if (argc < 2) {
    printf("Usage: SYXDUMP filename[.ext]...\n");
    return 1;
  }
  if (!readSettingsFile(path)) {
    fprintf(stderr, "Terminating program!\n");
    return 1;
  }
  consoleBegin();
  if (!selectedDriver.start()) return 2;
  for (int i = 1; i < argc; i++) transferOne(argv[i]);
  echoInput();
  selectedDriver.stop();
  // Bytes the host could not keep for us (a source far faster than we read).
  unsigned long long lost = machineMidiBytesLost();
  if (lost > 0) {
    printf("MIDI input overrun: %llu received bytes were lost!\n", lost);
    return 1;
  }
  return 0;
}
