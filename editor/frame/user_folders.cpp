/*
 * Moves the editor's files into per-user folders. The switch is taken out of the arguments;
 * entering then derives both folders from the environment, makes them and changes into the data
 * folder. editorPlaces is filled in only after all of that has succeeded, so a failure leaves it
 * untouched, though folders already made remain.
 */
#include "editor/frame/user_folders.h"
#include "platform/host/files.h"
#include "platform/host/replacing_file.h"
#include "platform/runtime/textscreen.h"

#include <cstdlib>
#include <cstring>

const char userFoldersSwitch[] = "--xdg";

namespace {

const char ownSubfolder[] = "timbrix/";

// Makes every missing folder of path, from the top down. False with the reason in
// lastFileError.
bool makeFolders(const std::string& path) {
  // Starts at 1 to pass over the root slash. A folder is made only where a slash follows its name,
  // which is why userFolder ends its result in one: /a/.config/timbrix/ gives /a, /a/.config and
  // /a/.config/timbrix.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (!directoryExists(folder.c_str()) && !createDirectory(folder.c_str())) return false;
  }
  return true;
}

void reportFolderError(const std::string& folder) {
  textWriteLine(("Folder " + folder + " could not be made: " + lastFileError()).c_str());
  textWriteLine("Settings and tones stay in the current directory.");
}

}  // namespace

std::string userFolder(const char* value, const char* home, const char* underHome) {
  std::string base;
  if (value && value[0] == '/') {
    base = value;
  } else if (home && home[0] == '/') {
    base = home;
    if (base.back() != '/') base += '/';
    base += underHome;
  } else {
    return std::string();
  }
  if (base.back() != '/') base += '/';
  return base + ownSubfolder;
}

bool takeUserFoldersSwitch(int& argc, char** argv) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; i++) {
    // Compacts in place: kept never runs ahead of i, so no argument is overwritten before it is
    // read.
    if (std::strcmp(argv[i], userFoldersSwitch) == 0)
      found = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

bool enterUserFolders() {
  const char* home = std::getenv("HOME");
  std::string config = userFolder(std::getenv("XDG_CONFIG_HOME"), home, ".config/");
  std::string data = userFolder(std::getenv("XDG_DATA_HOME"), home, ".local/share/");
  if (config.empty() || data.empty()) {
    textWriteLine("No home folder known (HOME): settings and tones stay in the current directory.");
    return false;
  }
  for (const std::string& folder : {config, data})
    if (!makeFolders(folder)) {
      reportFolderError(folder);
      return false;
    }
  if (!enterDirectory(data.c_str())) {
    reportFolderError(data);
    return false;
  }
  editorPlaces.inUserFolders = true;
  editorPlaces.configFolder = config;
  editorPlaces.dataFolder = data;
  // config is an absolute path, so this still holds after the change into the data folder.
  editorPlaces.settingsFile = config + "TIMBRIX.INI";
  return true;
}

