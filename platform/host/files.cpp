// DOS-style file names on a case-sensitive host file system.
#include "platform/host/files.h"
#include "platform/host/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Resolves DOS-style paths to host names and does file work on the result. hostPath turns
// backslashes into slashes and matches each component against the real directory entries; the
// calls that take a path go through it directly or through another call here. Streams start in
// openRegular, which accepts regular files alone, and end in fileClose, which frees the HostFile.
// Letter case is folded for ASCII letters only, so other bytes must match exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

bool entryExists(const std::string& hostName) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as an
  // existing name.
  return lstat(hostName.c_str(), &st) == 0;
}

// Names in a host directory, in byte order so that the choice among several
// case-insensitive matches does not depend on the order the system lists them in.
std::vector<std::string> sortedNames(const std::string& dir) {
  // A directory that cannot be opened gives the same empty list as an empty one; listDirectory
  // therefore checks that itself.
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    names.push_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The component as it is named in dir: exact name, else the first name that
// differs only in letter case, else the component as given.
std::string matchComponent(const std::string& dir, const std::string& component) {
  std::string joined = dir.empty() ? component : dir + component;
  if (entryExists(joined)) return component;
  for (const std::string& name : sortedNames(dir))
    if (sameIgnoringCase(name, component)) return name;
  return component;
}

// Wildcard match without regard to letter case: * any run, ? any one character.
bool matchPattern(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // The star is tried against every length, from nothing up to the whole rest of the name. For
    // "*.syx" and "A.SYX" it fails at "A.SYX", then takes "A" and ".syx" matches ".SYX".
    for (const char* n = name;; n++) {
      if (matchPattern(pattern + 1, n)) return true;
      if (*n == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  if (*pattern != '?' && lowerAscii(*pattern) != lowerAscii(*name)) return false;
  return matchPattern(pattern + 1, name + 1);
}

bool matchesDosPattern(const char* pattern, const char* name) {
  // "*.*" has to be caught here: in DOS it means every file, while matchPattern would demand a dot
  // and miss a name such as "README".
  if (!pattern || !*pattern || strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0) return true;
  return matchPattern(pattern, name);
}

// Packs local time into the DOS layout, with seconds halved to fit five bits. 2024-03-05 10:20:31
// gives year 44, month 3, day 5, hour 10, minute 20 and 15 for the seconds, together 0x5865528F.
// Years outside 1980 to 2107 are clamped, since the seven-bit year field cannot hold them.
uint32_t packDosDateTime(time_t when) {
  struct tm t;
  if (!localtime_r(&when, &t)) return 0;
  int year = t.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);   // 1980-01-01 00:00:00, the earliest DOS date
  if (year > 2107) return 0xFF9FBF7Du;               // 2107-12-31 23:59:58, the latest
  return (uint32_t(year - 1980) << 25) | (uint32_t(t.tm_mon + 1) << 21) | (uint32_t(t.tm_mday) << 16) |
         (uint32_t(t.tm_hour) << 11) | (uint32_t(t.tm_min) << 5) | uint32_t(t.tm_sec / 2);
}

}  // namespace

// Builds the host path from left to right, since each component is looked up in the directory
// resolved so far. If "data" exists but holds no match for the file, "DATA\Song.mid" becomes
// "data/Song.mid": the missing part keeps its given spelling, so a new file gets the name the
// caller chose. Repeated slashes collapse and a trailing one stays.
std::string hostPath(const char* dosPath) {
  if (!dosPath) return std::string();
  std::string path(dosPath);
  std::replace(path.begin(), path.end(), '\\', '/');

  std::string result;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool found = true;   // once a component is missing, the rest cannot exist either
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    bool last = slash == std::string::npos;
    std::string component = path.substr(pos, last ? std::string::npos : slash - pos);
    if (!component.empty()) {
      // These two are not looked up: sortedNames leaves them out, and they need no case matching.
      if (component == "." || component == "..") {
        result += component;
      } else if (found) {
        std::string name = matchComponent(result, component);
        result += name;
        found = entryExists(result);
      } else {
        result += component;
      }
      if (!last) result += '/';
    }
    if (last) break;
    pos = slash + 1;
  }
  return result;
}

// Tests by opening, so a directory or a file without read permission gives false, although
// fileSize can still report the size of such an unreadable file.
bool fileExists(const char* path) {
  if (!path || !*path) return false;
  HostFile* f = fileOpenRead(path);
  if (!f) return false;
  return fileClose(f);
}

long fileSize(const char* path) {
  if (!path || !*path) return -1;
  struct stat st;
  if (stat(hostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return long(st.st_size);
}

// Reads at most maxBytes; a longer file is cut there and the result is still true. With maxBytes
// 4500, a 5000-byte file is read as 4096 and then 404 bytes. After a read error the bytes already
// read stay in the vector.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  bytes.clear();
  HostFile* f = fileOpenRead(path);
  if (!f) return false;
  uint8_t chunk[4096];
  bool ok = true;
  while (bytes.size() < maxBytes) {
    size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    long got = fileRead(f, chunk, long(want));
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // The close comes first in the expression so that the stream is released after a read error too.
  return fileClose(f) && ok;
}

bool replaceFile(const char* path, const uint8_t* data, size_t size) {
  if (size > 0 && !data) return false;
  ReplacingFile* f = replacingFileOpen(path);
  if (!f) return false;
  replacingFileWrite(f, data, size);
  return replacingFileCommit(f);
}

bool deleteFile(const char* path) {
  if (!path || !*path) return false;
  return unlink(hostPath(path).c_str()) == 0;
}

bool createDirectory(const char* path) {
  if (!path || !*path) return false;
  std::string host = hostPath(path);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (mkdir(host.c_str(), 0777) == 0) return true;
  // Saved at once, because the stat below may overwrite errno before the reason is recorded.
  int error = errno;
  struct stat st;
  // A directory that was already there counts as success; a regular file of that name does not.
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  recordFileError(error);
  return false;
}

bool directoryExists(const char* path) {
  struct stat st;
  return path && *path && stat(hostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool enterDirectory(const char* path) {
  if (!path || !*path) return false;
  if (chdir(hostPath(path).c_str()) == 0) return true;
  recordFileError(errno);
  return false;
}

bool listDirectory(const char* dir, const char* pattern, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::string hostDir = hostPath(dir ? dir : "");
  if (!hostDir.empty() && hostDir.back() != '/') hostDir += '/';
  // Opened only to tell an unreadable directory from an empty one, which sortedNames cannot do.
  DIR* d = opendir(hostDir.empty() ? "." : hostDir.c_str());
  if (!d) return false;
  closedir(d);
  for (const std::string& name : sortedNames(hostDir)) {
    if (name[0] == '.') continue;
    if (!matchesDosPattern(pattern, name.c_str())) continue;
    struct stat st;
    std::string full = hostDir + name;
    // stat follows links, so a link to a regular file is listed, with the target's size and time.
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    DirectoryEntry e;
    e.name = name;
    // The field has 32 bits; a larger size is held at the maximum instead of wrapping to a small
    // number.
    e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
    e.dosDateTime = packDosDateTime(st.st_mtime);
    entries.push_back(e);
  }
  return true;
}

struct HostFile {
  FILE* stream;
};

namespace {

// Directories, devices and FIFOs are not files here. The open does not wait (a
// FIFO without a peer would block it), and a truncation happens only once the
// file is known to be a regular one.
HostFile* openRegular(const std::string& host, int flags, const char* mode) {
  int fd = open(host.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    recordFileError(errno);
    return nullptr;
  }
  // Zeroed so that recordNotRegular gets defined contents even when fstat fails.
  struct stat st = {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular) recordNotRegular(st);
  // The order matters: nonblocking mode was wanted for the open alone and is removed first, then
  // the file is emptied if asked, and a failure of either step gives no stream.
  bool ok = regular && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
            (!(flags & O_TRUNC) || ftruncate(fd, 0) == 0);
  FILE* s = ok ? fdopen(fd, mode) : nullptr;
  if (!s) {
    // For a file that is not regular the reason is already recorded. This has to come before
    // close, which may change errno.
    if (regular) recordFileError(errno);
    // Without a stream the descriptor still belongs to this function; after a successful fdopen,
    // fclose closes it.
    close(fd);
    return nullptr;
  }
  return new HostFile{s};
}

}  // namespace

HostFile* fileOpenRead(const char* path) {
  if (!path || !*path) return nullptr;
  return openRegular(hostPath(path), O_RDONLY, "rb");
}

HostFile* fileCreate(const char* path) {
  if (!path || !*path) return nullptr;
  return openRegular(hostPath(path), O_WRONLY | O_CREAT | O_TRUNC, "wb");
}

// Fewer than n bytes means the end of the file, and 0 means nothing was left. A read error gives
// -1 even when some bytes had arrived.
long fileRead(HostFile* f, void* buffer, long n) {
  if (!f || n < 0 || (n > 0 && !buffer)) return -1;
  size_t got = fread(buffer, 1, size_t(n), f->stream);
  if (got < size_t(n) && ferror(f->stream)) return -1;
  return long(got);
}

long fileWrite(HostFile* f, const void* buffer, long n) {
  if (!f || n < 0 || (n > 0 && !buffer)) return -1;
  return long(fwrite(buffer, 1, size_t(n), f->stream));   // fewer than n: the write failed
}

bool fileSeek(HostFile* f, long offset) {
  if (!f || offset < 0) return false;
  return fseek(f->stream, offset, SEEK_SET) == 0;
}

// fclose writes out what is still buffered, so a full disk may show up only here. The HostFile is
// freed whether or not that succeeds, and the pointer must not be used again.
bool fileClose(HostFile* f) {
  if (!f) return false;
  bool ok = fclose(f->stream) == 0;
  delete f;
  return ok;
}
