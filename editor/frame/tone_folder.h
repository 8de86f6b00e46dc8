// The folder the tone files live in (the directory part of sysexDir): made when it
// is missing, and searched for what programs that were killed left behind.
#pragma once

// Creates the tone folder (one level) when it does not exist. False when it is
// still missing; lastFileError (platform/replacing_file.h) says why.
bool ensureToneFolder();
// Removes the temporary files older than a minute that a killed run left in the
// current directory, beside TIMBRIX.INI (where a link of it points) and in the
// tone folder.
void removeLeftoverTemporaryFiles();
