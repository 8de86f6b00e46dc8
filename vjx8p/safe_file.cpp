// Safe file reading and replacing.
#include "vjx8p/safe_file.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <vector>

// Reads files up to a limit and replaces them so that a reader finds either the old content or the
// new, not a half-written mix. The new bytes go to a temporary file beside the target, which is
// renamed over it once they are on disk. The temporary name carries the writer's process number,
// so a later write can tell leftovers of ended processes from files still in use.
static const char temporaryTag[] = ".vjx8ptmp-";
static const int linkHopLimit = 40;

// The temporary file being written, for the signal handler (which may only unlink).
static char pendingTemporary[PATH_MAX];
static volatile sig_atomic_t temporaryPending = 0;

static bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Gives at most limit + 1 bytes; a caller sees from a size above limit that the file is too long.
// O_NONBLOCK keeps the open from hanging on a named pipe before the type is checked.
bool readRegularFile(const char* path, size_t limit, std::string& content, std::string* error) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(error, std::string("cannot open ") + path + ": " + std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail(error, std::string(path) + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"));
  }
  content.assign(limit + 1, '\0');
  size_t got = 0;
  while (got < content.size()) {
    ssize_t n = read(fd, &content[got], content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so the reason for the failure is kept first.
      int e = errno;
      close(fd);
      return fail(error, std::string("cannot read ") + path + ": " + std::strerror(e));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  content.resize(got);
  return true;
}

// Keeps the trailing slash, so a name can be appended directly; a path without a slash gives an
// empty text.
static std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Finds the file behind a symbolic link, so that replaceFile's rename replaces that file and not
// the link. The target need not exist.
std::string followLinks(const std::string& given) {
  std::string path = given;
  for (int hop = 0; hop < linkHopLimit; hop++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // Some file systems report a link size of 0, and PATH_MAX is used then.
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlink(path.c_str(), text.data(), text.size() - 1);
    if (n <= 0) return path;
    std::string target(text.data(), static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "a/x" pointing to "y" gives "a/y".
    path = target[0] == '/' ? target : directoryOf(path) + target;
  }
  return path;
}

bool isTemporaryFileName(const std::string& name) {
  size_t at = name.rfind(temporaryTag);
  if (name.empty() || name[0] != '.' || at == std::string::npos || at == 0) return false;
  // In ".bank.vjx8ptmp-1234" the tag starts at 5 and is 10 long, so the digits start at 15.
  size_t digits = at + sizeof temporaryTag - 1;
  return digits < name.size() && name.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Temporary files beside `directory`'s files whose writer has ended.
static void removeStaleTemporaryFiles(const std::string& directory) {
  DIR* d = opendir(directory.empty() ? "." : directory.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!isTemporaryFileName(name)) continue;
    long pid = std::strtol(name.c_str() + name.rfind(temporaryTag) + sizeof temporaryTag - 1, nullptr, 10);
    // Signal 0 sends nothing and just tests whether the process exists. ESRCH alone proves it has
    // ended; a process of another user gives EPERM, and its file stays.
    if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::string full = directory + name;
      struct stat st;
      if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
    }
  }
  closedir(d);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped.
static bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, and the caller's message needs a reason.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool replaceFile(const char* path, const void* data, size_t size, std::string* error) {
  std::string target = followLinks(path);
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return fail(error, std::string("cannot write ") + path + ": not a regular file");
  std::string dir = directoryOf(target);
  removeStaleTemporaryFiles(dir);
  // For "dir/bank" and process 1234 this is "dir/.bank.vjx8ptmp-1234"; it must be in the same
  // folder because rename cannot cross file systems.
  std::string temporary = dir + "." + target.substr(dir.size()) + temporaryTag + std::to_string(getpid());
  if (temporary.size() >= sizeof pendingTemporary) return fail(error, std::string("cannot write ") + path + ": name too long");
  mode_t mode = 0644;
  if (exists) mode = st.st_mode & 07777;
  // The name is complete before the flag is raised, and the flag is raised before the file exists,
  // so a signal in between finds a usable name.
  std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  temporaryPending = 1;
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    int e = errno;
    temporaryPending = 0;
    return fail(error, "cannot write " + temporary + ": " + std::strerror(e));
  }
  // The data must be on disk before the rename, or a crash could leave the new name with missing
  // content.
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
  int e = errno;
  // Some file systems report a failed write only at close, so that counts as a failure too, unless
  // an earlier one is already kept in e.
  if (close(fd) != 0 && ok) ok = false, e = errno;
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false, e = errno;
  if (!ok) unlink(temporary.c_str());
  temporaryPending = 0;
  if (!ok) return fail(error, std::string("cannot write ") + path + ": " + std::strerror(e));
  return true;
}

// Removes the unfinished file, then raises the signal again with its default action, so the parent
// process sees the program ended by that signal.
static void removeAndEnd(int signalNumber) {
  if (temporaryPending) unlink(pendingTemporary);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void removeTemporaryFileOnSignal() {
  signal(SIGINT, removeAndEnd);
  signal(SIGTERM, removeAndEnd);
  signal(SIGHUP, removeAndEnd);
}
