// Files that are replaced only by complete new ones. The new content goes to a
// temporary file in the target's own directory and is renamed over the target
// once every write, the flush to disk and the close succeeded; until then, and
// after any failure, the target is as it was. A target that is a symbolic link is
// followed: the file it points to is replaced and the link stays. Only a regular
// file (or nothing yet) can be replaced.
//
// Temporary names are ".jxptmp-NAME-XXXXXX" (hidden, so listings skip them). A
// program killed while it writes leaves one behind; removeStaleTemporaryFiles
// removes those older than a minute, which no running program still writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct ReplacingFile;

// Starts the replacement of path (a DOS-style name, as in files.h). nullptr when
// the temporary file cannot be made or the target is not a regular file.
ReplacingFile* replacingFileOpen(const char* path);
bool replacingFileWrite(ReplacingFile* f, const void* data, size_t size);
// Flushes, closes and renames into place; false (temporary file removed, target
// untouched) when any step of the whole replacement failed. f is gone afterwards.
bool replacingFileCommit(ReplacingFile* f);
// Drops the new content; the target stays as it was. f is gone afterwards.
void replacingFileDiscard(ReplacingFile* f);

// The system's text for the latest failure of the file layer ("No space left on
// device"), or "" when none has been recorded.
const char* lastFileError();
void recordFileError(int error);
void recordFileError(const char* text);
struct stat;
void recordNotRegular(const struct stat& st);   // a directory, a FIFO, a device

constexpr int staleTemporaryAgeSeconds = 60;
// Removes the temporary files of this naming older than a minute from the
// directory that holds path's file (after following a link), or from path itself
// when it names a directory.
void removeStaleTemporaryFiles(const char* path);
bool isTemporaryFileName(const std::string& name);
