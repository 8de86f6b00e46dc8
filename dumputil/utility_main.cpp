#include "dumputil/utility_main.h"
#include "dumputil/cable_wait.h"
#include "dumputil/midi_drivers.h"
#include "dumputil/settings_handover.h"
#include "dumputil/settings_place.h"
#include "dumputil/transfers.h"
#include "dumputil/utility_settings.h"
#include "platform/host/console.h"
#include "platform/host/files.h"
#include "platform/machine/cpu.h"
#include "platform/host/machine_start.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t maxNameLength = 79;

// A name is there when it can be read, or when something of that name stands in
// the way even though it cannot be read (then it must not be overwritten).
bool nameTaken(const char* name) { return fileExists(name) || fileSize(name) >= 0; }

// Where the file's own name starts, after the folders (a backslash separates them
// as a slash does).
size_t fileNameStart(const char* name) {
  const char* slash = strrchr(name, '/');
  const char* backslash = strrchr(name, '\\');
  const char* last = slash > backslash ? slash : backslash;
  return last ? size_t(last - name) + 1 : 0;
}

// A file that is there takes its own name as it is on disk (the folders stay as
// given), so that every message names a file that exists under that name.
void takeNameOnDisk(char* name) {
  if (!nameTaken(name)) return;
  std::string onDisk = hostPath(name);
  size_t start = fileNameStart(name);
  std::string own = onDisk.substr(onDisk.rfind('/') + 1);
  if (start + own.size() <= maxNameLength) strcpy(name + start, own.c_str());
}

// False when a dump could not be saved or a file not sent whole.
bool transferOne(const char* argument) {
  char name[maxNameLength + 1];
  if (strlen(argument) > maxNameLength) {
    fprintf(stderr, "File name too long: %s\n", argument);
    return true;
  }
  // The folders as given; the file's own name upper-cased, as the utility names
  // the files it makes.
  strcpy(name, argument);
  for (size_t i = fileNameStart(name); name[i]; i++) name[i] = char(toupper(static_cast<unsigned char>(name[i])));
  if (!nameTaken(name) && !strchr(name, '.') && utilitySettings.extension[0]) {
    if (strlen(name) + 1 + strlen(utilitySettings.extension) > maxNameLength) {
      fprintf(stderr, "File name too long: %s.%s\n", name, utilitySettings.extension);
      return true;
    }
    strcat(name, ".");
    strcat(name, utilitySettings.extension);
  }
  takeNameOnDisk(name);
  if (fileExists(name))
    return sendFile(name);
  else if (nameTaken(name))
    fprintf(stderr, "Error! Couldn't read file %s!\n", name);
  else
    return receiveDump(name);
  return true;
}

const char usageText[] = "Usage: SYXDUMP filename[.ext]...\n";
constexpr int usageExitCode = 1;

// The ways of asking for the usage text; any other argument is a file name.
bool asksForHelp(const char* argument) {
  return strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0 || strcmp(argument, "-?") == 0;
}

}  // namespace

int utilityMain(int argc, char** argv) {
  printf("SYXDUMP ver 4.0\n\n");
  for (int i = 1; i < argc; i++) {
    if (asksForHelp(argv[i])) {
      printf("%s", usageText);
      return usageExitCode;
    }
  }
  std::string machineError;
  if (!machineStart("SYXDUMP", machineError)) {
    fprintf(stderr, "%s\n", machineError.c_str());
    return 2;
  }
  interruptControllersAttach();

  SettingsPlaces places = ownSettingsPlaces();
  std::string path = settingsFileInUse(places);
  bool handedOver = getenv(settingsHandOverVariable) != nullptr;
  if (path.empty()) {
    if (!firstRunSettings()) {
      fprintf(stderr, "Terminating program!\n");
      return 1;
    }
    path = writeFirstSettingsFile(places);
    if (!handedOver) {
      if (path.empty()) return 1;
      printf("%s created, please check the settings!\n", path.c_str());
      // Names given are not transferred in this run: no success for whoever asked.
      return argc < 2 ? 0 : 1;
    }
    // The caller's settings are the ones to use: the transfer goes ahead on them,
    // also when no file could be written.
    if (!path.empty()) printf("%s created with the editor's settings.\n", path.c_str());
  }
  if (argc < 2) {
    printf("%s", usageText);
    return usageExitCode;
  }
  if (!readSettingsFile(path.c_str())) {
    fprintf(stderr, "Terminating program!\n");
    return 1;
  }
  consoleBegin();
  if (!selectedDriver.start()) return 2;
  if (!waitForCable()) {
    selectedDriver.stop();
    return 1;
  }
  bool saved = true;
  for (int i = 1; i < argc; i++) saved &= transferOne(argv[i]);
  echoInput();
  selectedDriver.stop();
  // Bytes the host could not keep for us (a source far faster than we read).
  unsigned long long lost = machineMidiBytesLost();
  if (lost > 0) {
    printf("MIDI input overrun: %llu received bytes were lost!\n", lost);
    return 1;
  }
  return saved ? 0 : 1;   // a dump that could not be saved, or a file not sent whole, is no success
}
