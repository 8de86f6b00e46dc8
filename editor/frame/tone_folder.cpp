#include "editor/frame/tone_folder.h"
#include "editor/frame/editor_settings.h"
#include "platform/host/files.h"
#include "platform/host/replacing_file.h"

#include <cstring>
#include <string>

namespace {

const char settingsFileName[] = "TIMBRIX.INI";

// sysexDir up to its last slash or backslash; empty for the current directory.
std::string toneFolder() {
  std::string dir = editorSettings.sysexDir;
  size_t cut = dir.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : dir.substr(0, cut + 1);
}

}  // namespace

bool ensureToneFolder() {
  std::string folder = toneFolder();
  if (folder.empty()) return true;
  return createDirectory(folder.c_str());
}

void removeLeftoverTemporaryFiles() {
  removeStaleTemporaryFiles("");                 // the current directory
  removeStaleTemporaryFiles(settingsFileName);   // and where a link of it points
  removeStaleTemporaryFiles(toneFolder().c_str());
}
