// Child programs under a pseudo-terminal: program lookup, the command tail, the
// child's environment, and the wait that carries output and keys between the
// child and the text console.
#include "platform/runtime/child_program.h"
#include "platform/machine/clock.h"
#include "platform/host/files.h"
#include "platform/runtime/service.h"
#include "platform/machine/machine.h"
#include "platform/video/text_console.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

constexpr int exitNotExecuted = 127;   // as a shell reports a program it could not run

bool isExecutableFile(const std::string& hostName) {
  struct stat st;
  return !hostName.empty() && stat(hostName.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(hostName.c_str(), X_OK) == 0;
}

bool endsWithProgramExtension(const std::string& name) {
  if (name.size() < 5) return false;   // at least one character before the ending
  std::string ending = name.substr(name.size() - 4);
  for (char& c : ending) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  char before = name[name.size() - 5];
  return (ending == ".EXE" || ending == ".COM") && before != '/' && before != '\\';
}

// The name in dir (a host directory ending in "/", or empty for the current one).
std::string findInDirectory(const std::string& dir, const std::string& name) {
  std::string asGiven = hostPath((dir + name).c_str());
  if (isExecutableFile(asGiven)) return asGiven;
  if (endsWithProgramExtension(name)) {
    std::string bare = hostPath((dir + name.substr(0, name.size() - 4)).c_str());
    if (isExecutableFile(bare)) return bare;
  }
  return std::string();
}

std::string ownDirectory() {
  char buffer[4096];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::string();
  buffer[length] = '\0';
  char* slash = strrchr(buffer, '/');
  if (!slash) return std::string();
  slash[1] = '\0';
  return buffer;
}

bool startsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// The variables that describe this program's own run and must not reach a child.
bool belongsToThisProgram(const char* entry) {
  return startsWith(entry, "JXP_MACHINE=") || startsWith(entry, "JXP_SCRIPT=") ||
         startsWith(entry, "JXP_SCRIPT_IDLE_EXIT=") || startsWith(entry, "JXP_CLOCK=");
}

// An entry "NAME=..." for one of the extra entries' names.
bool namedIn(const char* entry, const std::vector<std::string>& extra) {
  for (const std::string& e : extra) {
    size_t nameEnd = e.find('=');
    if (nameEnd != std::string::npos && strncmp(entry, e.c_str(), nameEnd + 1) == 0) return true;
  }
  return false;
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; e++)
    if (!belongsToThisProgram(*e) && !namedIn(*e, extra)) entries.push_back(*e);
  entries.push_back("JXP_MACHINE=" + machineResolvedDescription());
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(&t[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const char* file, char* const* argv, char* const* envp, int errorFd) {
  const int resetSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU};
  for (int signo : resetSignals) signal(signo, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (errorFd > 3) close_range(3, unsigned(errorFd - 1), 0);
  close_range(unsigned(errorFd + 1), ~0u, 0);
  execve(file, argv, envp);
  int error = errno;
  ssize_t ignored = write(errorFd, &error, sizeof error);
  (void)ignored;
  _exit(exitNotExecuted);
}

// The bytes a terminal sends for a key of the keyboard buffer; empty for none.
std::string keyBytes(int code, int scan) {
  if (code != 0) {
    if (code == charBackspace) return "\x7f";
    return std::string(1, char(code));
  }
  switch (scan) {
    case scanUp: return "\033[A";
    case scanDown: return "\033[B";
    case scanRight: return "\033[C";
    case scanLeft: return "\033[D";
    case scanHome: return "\033[H";
    case scanEnd: return "\033[F";
    case scanPgUp: return "\033[5~";
    case scanPgDn: return "\033[6~";
    case scanIns: return "\033[2~";
    case scanDel: return "\033[3~";
    case scanF1: return "\033OP";
    case scanF2: return "\033OQ";
    case scanShiftTab: return "\033[Z";
    default: return std::string();
  }
}

void showOutput(const char* bytes, size_t count) {
  if (textConsoleShowing()) {
    textConsoleWrite(bytes, count);
  } else {
    fwrite(bytes, 1, count, stdout);
    fflush(stdout);
  }
}

// Reads what the child wrote so far. False once the terminal is closed on the
// child's side (no more output can come).
bool drainOutput(int master) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      showOutput(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Every key waiting in the keyboard buffer goes to the child; true when there
// was one. keyWaiting also runs the platform's service step (window events,
// script steps, refresh).
bool forwardKeys(int master) {
  bool any = false;
  while (keyWaiting()) {
    any = true;
    int code = readKey();
    int scan = code == 0 && keysBuffered() > 0 ? readKey() : 0;
    std::string bytes = keyBytes(code, scan);
    if (!bytes.empty()) {
      ssize_t ignored = write(master, bytes.data(), bytes.size());
      (void)ignored;
    }
  }
  return any;
}

// A child that is still there some time after a key was typed for it does not
// listen (it hangs in something it waits for): it is asked to end, then made to.
struct ChildCancel {
  uint64_t keyAt = 0;   // when the first key since the start was typed; 0: none yet
  bool asked = false;
  bool forced = false;
  void keyTyped(uint64_t nowMs) {
    if (keyAt == 0) keyAt = nowMs;
  }
  void check(pid_t pid, uint64_t nowMs) {
    if (keyAt == 0) return;
    if (!asked && nowMs - keyAt >= childCancelMillis) {
      asked = true;
      kill(pid, SIGTERM);
    }
    if (!forced && nowMs - keyAt >= childCancelMillis + childKillMillis) {
      forced = true;
      kill(pid, SIGKILL);
    }
  }
};

void sleepMillis(int ms) {
  struct timespec pause = {0, long(ms) * 1000000L};
  nanosleep(&pause, nullptr);
}

int lastExitCode = 0;

// Until the child has ended: its output to the console, keys to the child, the
// window kept alive. Each round sleeps in poll, so waiting costs no processor.
void waitForChild(pid_t pid, int master) {
  constexpr int roundMs = 10;
  bool outputOpen = true;
  uint64_t lastMs = hostMonotonicMillis();
  ChildCancel cancel;
  for (;;) {
    if (outputOpen) {
      struct pollfd watch = {master, POLLIN, 0};
      poll(&watch, 1, roundMs);
      outputOpen = drainOutput(master);
    } else {
      sleepMillis(roundMs);
    }
    int status = 0;
    pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno == ECHILD)) {
      if (outputOpen) drainOutput(master);
      lastExitCode = ended != pid ? 0 : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      return;
    }
    cancel.check(pid, hostMonotonicMillis());
    if (virtualClockActive()) {
      uint64_t nowMs = hostMonotonicMillis();
      advanceVirtualClock(int(nowMs - lastMs));
      lastMs = nowMs;
    }
    if (forwardKeys(master)) cancel.keyTyped(hostMonotonicMillis());
  }
}

}  // namespace

std::string findProgramIn(const char* name, const std::string& ownDir) {
  if (!name || !*name) return std::string();
  std::string given(name);
  std::string found = findInDirectory(std::string(), given);
  bool relative = given[0] != '/' && given[0] != '\\';
  if (found.empty() && relative && !ownDir.empty()) found = findInDirectory(ownDir, given);
  return found;
}

std::string findProgram(const char* name) { return findProgramIn(name, ownDirectory()); }

std::vector<std::string> splitCommandTail(const char* parameterText) {
  std::vector<std::string> arguments;
  std::string current;
  for (const char* p = parameterText ? parameterText : ""; *p; p++) {
    if (*p == ' ' || *p == '\t') {
      if (!current.empty()) arguments.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!current.empty()) arguments.push_back(current);
  return arguments;
}

int lastChildExitCode() { return lastExitCode; }

bool runChildProgram(const char* program, const char* parameterText,
                     const std::vector<std::string>& extraEnvironment) {
  lastExitCode = 0;
  std::string file = findProgram(program);
  if (file.empty()) return false;

  // Everything the child needs is built before the fork.
  std::vector<std::string> arguments = splitCommandTail(parameterText);
  arguments.insert(arguments.begin(), file);
  std::vector<std::string> environment = childEnvironment(extraEnvironment);
  std::vector<char*> argv = pointersTo(arguments);
  std::vector<char*> envp = pointersTo(environment);

  // The exec's failure comes back through a pipe that a successful exec closes.
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return false;
  struct winsize size = {};
  size.ws_row = consoleRows;
  size.ws_col = consoleColumns;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) becomeChild(file.c_str(), argv.data(), envp.data(), errorPipe[1]);
  close(errorPipe[1]);
  if (pid < 0) {
    close(errorPipe[0]);
    return false;
  }
  int execError = 0;
  ssize_t got;
  do got = read(errorPipe[0], &execError, sizeof execError);
  while (got < 0 && errno == EINTR);
  close(errorPipe[0]);
  if (got > 0) {
    waitpid(pid, nullptr, 0);
    close(master);
    return false;
  }
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  waitForChild(pid, master);
  close(master);
  return true;
}
