// Files named as DOS programs name them: a backslash separates directories like a
// slash, and each path component is matched without regard to letter case (an
// exact match first, else the first case-insensitive match in name order). Every
// file access of both programs goes through here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string hostPath(const char* dosPath);   // resolved path on the host
bool fileExists(const char* path);           // empty path, any error: false
long fileSize(const char* path);             // -1 on error
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes, size_t maxBytes);
// Writes a temporary file beside the target, flushes it and renames it over the
// target; on any failure the target is untouched and false comes back.
bool replaceFile(const char* path, const uint8_t* data, size_t size);
bool deleteFile(const char* path);
// Creates the directory (the last component only; the ones above must exist).
// True when it is there afterwards; the reason of a failure is lastFileError
// (replacing_file.h).
bool createDirectory(const char* path);
bool directoryExists(const char* path);
// Makes the directory the current one. False with the reason in lastFileError.
bool enterDirectory(const char* path);

struct DirectoryEntry {
  std::string name;       // real file name on the host
  uint32_t size;
  uint32_t dosDateTime;   // (year-1980)<<25 | month<<21 | day<<16 | hour<<11 | minute<<5 | second/2
};
// Regular, non-hidden files of dir whose names match pattern ("*.syx": extension
// without regard to case). False when the directory cannot be read.
bool listDirectory(const char* dir, const char* pattern, std::vector<DirectoryEntry>& entries);

// Streams, for programs that read or write as they go.
struct HostFile;
HostFile* fileOpenRead(const char* path);
HostFile* fileCreate(const char* path);      // create or truncate
long fileRead(HostFile* f, void* buffer, long n);
long fileWrite(HostFile* f, const void* buffer, long n);
bool fileSeek(HostFile* f, long offset);
bool fileClose(HostFile* f);                 // false when buffered data could not be written
