/*
 * Turns the tone folder setting into a host path, putting the data folder before relative ones.
 */
#include "editor/tone/editor_places.h"

EditorPlaces editorPlaces;

std::string toneFolderShown(const char* sysexDir) {
  std::string folder = sysexDir;
  for (char& c : folder)
    if (c == '\\') c = '/';
  return folder[0] == '/' ? folder : editorPlaces.dataFolder + folder;
}
