// The tone folder, where the sysex directory setting points. On a fresh start it
// does not exist yet: the editor makes it (one level) and puts the sound the help
// pages suggest into it, the file of that name kept beside the program. A folder
// that exists, empty or not, is left as it is.
#pragma once

// The sound the help pages suggest loading, as it is named beside the program and
// in the folder.
extern const char sampleSoundName[];

// Makes the tone folder when it is missing, with the sample sound in it. True when
// the folder is there afterwards (also when it was there before).
bool toneFolderReady();
