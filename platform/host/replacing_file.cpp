// Whole-file replacement through a temporary file beside the target.
#include "platform/host/replacing_file.h"
#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const char temporaryPrefix[] = ".jxptmp-";
constexpr size_t temporaryPrefixLength = sizeof temporaryPrefix - 1;
const char uniqueSuffix[] = "-XXXXXX";
constexpr size_t uniqueSuffixLength = sizeof uniqueSuffix - 1;
constexpr int linkHopLimit = 40;   // as the system's own limit for one path

std::string lastError;

// Keeps the slash, so a file name can be appended directly: "/a/b" gives "/a/", a bare "b" gives
// "".
std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at; the path itself when it is none.
bool followLinks(std::string& path) {
  for (int hop = 0; hop < linkHopLimit; hop++) {
    struct stat st;
    // A path that does not exist also ends the chain, so a new file can be created, even behind a
    // dangling link.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> text(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(path.c_str(), text.data(), text.size() - 1);
    if (n < 0) {
      recordFileError(errno);
      return false;
    }
    std::string target(text.data(), size_t(n));
    // A relative target counts from the link's own directory: "/a/l" pointing to "b" becomes
    // "/a/b".
    path = target[0] == '/' ? target : directoryOf(path) + target;
  }
  recordFileError(ELOOP);
  return false;
}

// write may take only part of the data, so this loops over the rest; no progress at all counts as
// a full disk instead of looping forever.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      recordFileError(errno);
      return false;
    }
    if (n == 0) {
      recordFileError(ENOSPC);
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

// Belongs to the caller until replacingFileCommit or replacingFileDiscard frees it.
struct ReplacingFile {
  int fd;
  // Never cleared once set, so a commit cannot put partial content in place of the target.
  bool failed;
  std::string target;      // host path of the file that is replaced
  std::string temporary;   // host path of the new content until the rename
};

const char* lastFileError() { return lastError.c_str(); }
void recordFileError(int error) { lastError = strerror(error); }
void recordFileError(const char* text) { lastError = text; }
void recordNotRegular(const struct stat& st) {
  if (S_ISDIR(st.st_mode))
    recordFileError(EISDIR);
  else
    recordFileError("Not a regular file");
}

bool isTemporaryFileName(const std::string& name) {
  // The prefix takes 8 characters and the suffix 7, so 16 is the shortest match, with one left for
  // the target's name.
  return name.size() > temporaryPrefixLength + uniqueSuffixLength &&
         name.compare(0, temporaryPrefixLength, temporaryPrefix) == 0 &&
         name[name.size() - uniqueSuffixLength] == '-';
}

ReplacingFile* replacingFileOpen(const char* path) {
  if (!path || !*path) {
    recordFileError(ENOENT);
    return nullptr;
  }
  std::string target = hostPath(path);
  if (target.empty() || target.back() == '/') {
    recordFileError(target.empty() ? ENOENT : EISDIR);
    return nullptr;
  }
  if (!followLinks(target)) return nullptr;
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    recordNotRegular(st);
    return nullptr;
  }
  std::string dir = directoryOf(target);
  // Beside the target, so that the rename stays within one file system: "/a/b" gives the template
  // "/a/.jxptmp-b-XXXXXX".
  std::string temporary = dir + temporaryPrefix + target.substr(dir.size()) + uniqueSuffix;
  // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    recordFileError(errno);
    return nullptr;
  }
  // The new file gets the old one's permissions, or the usual ones for a new file.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once; with 022 a new file
    // gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  ReplacingFile* f = new ReplacingFile{fd, false, target, name.data()};
  // mkostemp gives access to the owner only. If this fails the handle is still returned, but its
  // commit will fail.
  if (fchmod(fd, mode) != 0) {
    recordFileError(errno);
    f->failed = true;
  }
  return f;
}

bool replacingFileWrite(ReplacingFile* f, const void* data, size_t size) {
  if (!f || (size > 0 && !data)) return false;
  if (!f->failed && !writeAll(f->fd, static_cast<const uint8_t*>(data), size)) f->failed = true;
  return !f->failed;
}

bool replacingFileCommit(ReplacingFile* f) {
  if (!f) return false;
  bool ok = !f->failed;
  // The data goes to disk before the rename, so that a crash does not leave the target's name on
  // incomplete content.
  if (ok && fsync(f->fd) != 0) {
    recordFileError(errno);
    ok = false;
  }
  // Closed in every case; its error is recorded only when it would not hide an earlier one.
  if (close(f->fd) != 0 && ok) {
    recordFileError(errno);
    ok = false;
  }
  if (ok && rename(f->temporary.c_str(), f->target.c_str()) != 0) {
    recordFileError(errno);
    ok = false;
  }
  if (!ok) unlink(f->temporary.c_str());
  delete f;
  return ok;
}

void replacingFileDiscard(ReplacingFile* f) {
  if (!f) return;
  close(f->fd);
  unlink(f->temporary.c_str());
  delete f;
}

void removeStaleTemporaryFiles(const char* path) {
  std::string dir = hostPath(path ? path : "");
  struct stat st;
  // A directory is searched itself; for a file, links are followed as in replacingFileOpen, to
  // reach the directory its temporary files are made in.
  if (dir.empty() || (dir.back() != '/' && !(stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))) {
    if (!followLinks(dir)) return;
    dir = directoryOf(dir);
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  time_t now = time(nullptr);
  while (struct dirent* e = readdir(d)) {
    if (!isTemporaryFileName(e->d_name)) continue;
    std::string full = dir + e->d_name;
    // Recent files are spared, since another writer may still be filling them.
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > staleTemporaryAgeSeconds)
      unlink(full.c_str());
  }
  closedir(d);
}
