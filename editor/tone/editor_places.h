// Where the editor keeps TIMBRIX.INI and the tone folder. Started in a folder of
// the user's choosing (a terminal), both live in the current directory. Started
// with the user-folders switch (editor/frame/user_folders.h; the desktop menu entry
// passes it), the settings file lives in $XDG_CONFIG_HOME/timbrix/ and the current
// directory becomes $XDG_DATA_HOME/timbrix/, which holds the tone folder (the
// folder SYX unless the settings say otherwise).
#pragma once
#include <string>

struct EditorPlaces {
  bool asked = false;            // the switch was given
  bool inUserFolders = false;    // and the folders are in use
  std::string settingsFile = "TIMBRIX.INI";   // path of TIMBRIX.INI
  std::string configFolder;                    // ends in "/"; empty outside the user folders
  std::string dataFolder;                      // ends in "/"; empty outside the user folders
};
extern EditorPlaces editorPlaces;

// The tone folder as a host path, for showing it: sysexDir with slashes, under the
// data folder when it is relative.
std::string toneFolderShown(const char* sysexDir);
