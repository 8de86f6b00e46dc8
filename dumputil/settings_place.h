// Where the utility keeps its settings file. The file is named after the
// executable (its extension replaced by ".ini") and lives beside it; when that
// folder cannot be written (a system-wide install run by a normal user), it lives
// in the user's configuration folder instead: $XDG_CONFIG_HOME/timbrix/, else
// ~/.config/timbrix/. A file beside the executable, when there, wins.
#pragma once
#include <string>

struct SettingsPlaces {
  std::string besideProgram;   // the executable's path, ".ini" for its extension
  std::string userFolder;      // ends in "/"; empty when no configuration folder is known
  std::string inUserFolder;    // the file of that name in userFolder; empty with it
};

// configHome and home are the values of XDG_CONFIG_HOME and HOME (nullptr when
// unset); an empty or relative one counts as unset, as the XDG rules say.
SettingsPlaces settingsPlaces(const std::string& programPath, const char* configHome, const char* home);
// Those of the running program in its environment.
SettingsPlaces ownSettingsPlaces();

// The settings file to read: the one beside the program, else the user's; empty
// when neither is there (a first run). A regular file that cannot be read still
// counts, so that it is reported rather than overwritten.
std::string settingsFileInUse(const SettingsPlaces& places);

// A first run: saves the settings as they are now beside the program, or, when
// that fails, in the user's folder (made when missing, and the configuration
// folder that holds it too; a home that is not there is not made).
// Gives the path written; empty after printing "Error writing file PATH: REASON"
// for each place tried.
std::string writeFirstSettingsFile(const SettingsPlaces& places);
