// Files as vjx8p reads and writes them: only regular files are read, and never
// waited for (a FIFO or a device given by mistake is refused at once); a file is
// replaced whole through a hidden temporary file beside it, at the end of any
// chain of symbolic links, so the links stay and the target gets the new content.
#pragma once
#include <cstddef>
#include <string>

// Reads the regular file `path`, at most `limit` bytes (one more is read to tell
// a longer file). False with a message naming the file in *error.
bool readRegularFile(const char* path, size_t limit, std::string& content, std::string* error);

// What `path` names after its symbolic links are followed (the path itself when
// it is no link, or a link to a file that does not exist yet).
std::string followLinks(const std::string& path);

// Replaces the file `path` (or the target of its links) by one holding `size`
// bytes of `data`: written as ".NAME.vjx8ptmp-PID" beside it, then renamed over
// it, keeping its permissions. Temporary files beside it left by a vjx8p that is
// no longer running are removed. False with a message in *error, the old file left.
bool replaceFile(const char* path, const void* data, size_t size, std::string* error);

// True for a temporary file name of replaceFile.
bool isTemporaryFileName(const std::string& name);

// INT, TERM and HUP remove the temporary file being written, then end the program
// as the signal would (for the renderer, which has no main loop to finish a save).
void removeTemporaryFileOnSignal();
