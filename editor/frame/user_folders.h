// Where the editor keeps TIMBRIX.INI and the tone folder. Started in a folder of
// the user's choosing (a terminal), both live in the current directory. Started
// with the user-folders switch (the desktop menu entry passes it), the settings
// file lives in $XDG_CONFIG_HOME/timbrix/ and the current directory becomes
// $XDG_DATA_HOME/timbrix/, which holds the tone folder (SYX\ unless the settings
// say otherwise); both folders are made on the first start.
#pragma once
#include <string>

extern const char userFoldersSwitch[];   // "--xdg"

struct EditorPlaces {
  bool asked = false;            // the switch was given
  bool inUserFolders = false;    // and the folders are in use
  std::string settingsFile = "TIMBRIX.INI";   // path of TIMBRIX.INI
  std::string configFolder;                    // ends in "/"; empty outside the user folders
  std::string dataFolder;                      // ends in "/"; empty outside the user folders
};
extern EditorPlaces editorPlaces;

// An XDG base folder: value (XDG_CONFIG_HOME, XDG_DATA_HOME) when it is an absolute
// path, else home + underHome (".config/", ".local/share/"), with "timbrix/" added;
// ends in "/". Empty when neither value nor home (HOME) is an absolute path.
std::string userFolder(const char* value, const char* home, const char* underHome);

// Removes the user-folders switch from the arguments; true when it was there.
bool takeUserFoldersSwitch(int& argc, char** argv);
// initSettings calls it when the switch was given, before TIMBRIX.INI is read.
// Makes both user folders (and the folders above them) as needed, enters the data
// folder and sets editorPlaces. False after saying why on the text screen; the
// editor then keeps to the current directory.
bool enterUserFolders();

// The tone folder as a host path, for showing it: sysexDir with slashes, under the
// data folder when it is relative.
std::string toneFolderShown(const char* sysexDir);
