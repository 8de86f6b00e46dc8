#include "editor/tone/tone_folder.h"
#include "editor/tone/editor_settings.h"
#include "platform/host/files.h"
#include "platform/host/program_path.h"
#include "platform/host/replacing_file.h"

#include <cstdint>
#include <string>
#include <vector>

const char sampleSoundName[] = "TIMBRIX.SYX";

namespace {

constexpr size_t sampleSoundMaxBytes = 64 * 1024;
// The installed data folder, from the folder the installed program is in.
const char installedDataFolder[] = "../share/timbrix/";

// The text up to and with its last slash or backslash; empty when there is none.
std::string folderPart(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string toneFolder() { return folderPart(editorSettings.sysexDir); }

// The sample sound copied into folder: the one beside the program (a build tree),
// else the installed one (share/timbrix/ beside the program's bin/). A missing or
// unreadable one copies nothing.
void copySampleSound(const std::string& folder) {
  std::string beside = folderPart(programPath());
  if (beside.empty()) return;
  std::vector<uint8_t> bytes;
  for (const std::string& place : {beside, beside + installedDataFolder})
    if (readWholeFile((place + sampleSoundName).c_str(), bytes, sampleSoundMaxBytes)) {
      replaceFile((folder + sampleSoundName).c_str(), bytes.data(), bytes.size());
      return;
    }
}

}  // namespace

bool ensureToneFolder() {
  std::string folder = toneFolder();
  if (folder.empty()) return true;   // the current directory
  if (directoryExists(folder.c_str())) return true;
  if (!createDirectory(folder.c_str())) return false;
  copySampleSound(folder);
  return true;
}

void removeLeftoverTemporaryFiles(const char* settingsFile) {
  removeStaleTemporaryFiles("");             // the current directory
  removeStaleTemporaryFiles(settingsFile);   // and where a link of it points
  removeStaleTemporaryFiles(toneFolder().c_str());
}
