// The user-folders switch and the XDG folders it puts the editor's files in
// (editor/tone/editor_places.h); both folders are made on the first start.
#pragma once
#include "editor/tone/editor_places.h"
#include <string>

extern const char userFoldersSwitch[];   // "--xdg"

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

