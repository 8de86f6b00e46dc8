// The folder the tone files live in (the directory part of sysexDir). When it is
// missing, the editor makes it (one level) and puts the sound the help pages
// suggest into it, the file of that name kept beside the program (a build tree) or
// in ../share/timbrix/ from there (an install); a folder that
// exists, empty or not, is left as it is. The folder is also searched for what
// programs that were killed left behind.
#pragma once

// The sound the help pages suggest loading, as it is named beside the program and
// in the folder.
extern const char sampleSoundName[];

// Makes the tone folder, with the sample sound in it, when it does not exist.
// False when it is still missing; lastFileError (platform/host/replacing_file.h)
// says why.
bool ensureToneFolder();
// Removes the temporary files older than a minute that a killed run left in the
// current directory, beside the settings file TIMBRIX.INI (where a link of it
// points) and in the tone folder.
void removeLeftoverTemporaryFiles(const char* settingsFile);
