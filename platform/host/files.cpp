// DOS-style file names on a case-sensitive host file system.
#include "platform/host/files.h"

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

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

bool entryExists(const std::string& hostName) {
  struct stat st;
  return lstat(hostName.c_str(), &st) == 0;
}

// Names in a host directory, in byte order so that the choice among several
// case-insensitive matches does not depend on the order the system lists them in.
std::vector<std::string> sortedNames(const std::string& dir) {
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
  if (!pattern || !*pattern || strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0) return true;
  return matchPattern(pattern, name);
}

uint32_t packDosDateTime(time_t when) {
  struct tm t;
  if (!localtime_r(&when, &t)) return 0;
  int year = t.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);   // 1980-01-01 00:00:00, the earliest DOS date
  if (year > 2107) return 0xFF9FBF7Du;               // 2107-12-31 23:59:58, the latest
  return (uint32_t(year - 1980) << 25) | (uint32_t(t.tm_mon + 1) << 21) | (uint32_t(t.tm_mday) << 16) |
         (uint32_t(t.tm_hour) << 11) | (uint32_t(t.tm_min) << 5) | uint32_t(t.tm_sec / 2);
}

bool isRegularFile(const std::string& hostName) {
  struct stat st;
  return stat(hostName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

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
  return fileClose(f) && ok;
}

bool replaceFile(const char* path, const uint8_t* data, size_t size) {
  if (!path || !*path || (size > 0 && !data)) return false;
  std::string target = hostPath(path);
  if (target.empty() || target.back() == '/') return false;
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  std::string temp = dir + "." + base + ".XXXXXX";
  std::vector<char> tempName(temp.begin(), temp.end());
  tempName.push_back('\0');
  int fd = mkstemp(tempName.data());
  if (fd < 0) return false;

  // The new file gets the old one's permissions, or the usual ones for a new file.
  struct stat st;
  mode_t mode;
  if (stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0 && writeAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tempName.data(), target.c_str()) != 0) ok = false;
  if (!ok) unlink(tempName.data());
  return ok;
}

bool deleteFile(const char* path) {
  if (!path || !*path) return false;
  return unlink(hostPath(path).c_str()) == 0;
}

bool directoryExists(const char* path) {
  struct stat st;
  return path && *path && stat(hostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectory(const char* path) {
  if (!path || !*path) return false;
  return mkdir(hostPath(path).c_str(), 0777) == 0;
}

bool listDirectory(const char* dir, const char* pattern, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::string hostDir = hostPath(dir ? dir : "");
  if (!hostDir.empty() && hostDir.back() != '/') hostDir += '/';
  DIR* d = opendir(hostDir.empty() ? "." : hostDir.c_str());
  if (!d) return false;
  closedir(d);
  for (const std::string& name : sortedNames(hostDir)) {
    if (name[0] == '.') continue;
    if (!matchesDosPattern(pattern, name.c_str())) continue;
    struct stat st;
    std::string full = hostDir + name;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    DirectoryEntry e;
    e.name = name;
    e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
    e.dosDateTime = packDosDateTime(st.st_mtime);
    entries.push_back(e);
  }
  return true;
}

struct HostFile {
  FILE* stream;
};

HostFile* fileOpenRead(const char* path) {
  if (!path || !*path) return nullptr;
  std::string host = hostPath(path);
  if (!isRegularFile(host)) return nullptr;   // directories and devices are not files here
  FILE* s = fopen(host.c_str(), "rb");
  if (!s) return nullptr;
  return new HostFile{s};
}

HostFile* fileCreate(const char* path) {
  if (!path || !*path) return nullptr;
  FILE* s = fopen(hostPath(path).c_str(), "wb");
  if (!s) return nullptr;
  return new HostFile{s};
}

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

bool fileClose(HostFile* f) {
  if (!f) return false;
  bool ok = fclose(f->stream) == 0;
  delete f;
  return ok;
}
