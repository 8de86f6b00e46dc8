#include "dumputil/settings_place.h"
#include "dumputil/utility_settings.h"
#include "platform/host/files.h"
#include "platform/host/program_path.h"
#include "platform/host/replacing_file.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char userSubfolder[] = "timbrix/";

// An absolute folder, ending in "/"; empty for an empty or relative one.
std::string absoluteFolder(const char* path) {
  if (!path || path[0] != '/') return std::string();
  std::string folder = path;
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool somethingThere(const std::string& path) { return fileExists(path.c_str()) || fileSize(path.c_str()) >= 0; }

// The user's folder, and the configuration folder that holds it when that is
// missing too (never the folders above: a home that is not there is not made).
// False with the reason in lastFileError.
bool makeUserFolder(const std::string& folder) {
  std::string base = folder.substr(0, folder.size() - (sizeof userSubfolder - 1));
  return (directoryExists(base.c_str()) || createDirectory(base.c_str())) && createDirectory(folder.c_str());
}

void reportWriteError(const std::string& path, const std::string& reason) {
  fprintf(stderr, "Error writing file %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace

// Only the file name's extension counts: a "." in a directory name is no extension.
SettingsPlaces settingsPlaces(const std::string& programPath, const char* configHome, const char* home) {
  SettingsPlaces places;
  std::string own = programPath;
  size_t slash = own.rfind('/');
  size_t dot = own.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) own.erase(dot);
  places.besideProgram = own + ".ini";
  std::string base = absoluteFolder(configHome);
  if (base.empty()) {
    std::string homeFolder = absoluteFolder(home);
    if (!homeFolder.empty()) base = homeFolder + ".config/";
  }
  if (!base.empty()) {
    places.userFolder = base + userSubfolder;
    size_t nameStart = places.besideProgram.rfind('/');
    places.inUserFolder =
        places.userFolder + places.besideProgram.substr(nameStart == std::string::npos ? 0 : nameStart + 1);
  }
  return places;
}

SettingsPlaces ownSettingsPlaces() { return settingsPlaces(programPath(), getenv("XDG_CONFIG_HOME"), getenv("HOME")); }

std::string settingsFileInUse(const SettingsPlaces& places) {
  if (somethingThere(places.besideProgram)) return places.besideProgram;
  if (!places.inUserFolder.empty() && somethingThere(places.inUserFolder)) return places.inUserFolder;
  return std::string();
}

std::string writeFirstSettingsFile(const SettingsPlaces& places) {
  if (saveSettingsFile(places.besideProgram.c_str())) return places.besideProgram;
  std::string besideError = lastFileError();
  if (!places.inUserFolder.empty() && makeUserFolder(places.userFolder) &&
      saveSettingsFile(places.inUserFolder.c_str()))
    return places.inUserFolder;
  reportWriteError(places.besideProgram, besideError);
  if (!places.inUserFolder.empty()) reportWriteError(places.inUserFolder, lastFileError());
  return std::string();
}
