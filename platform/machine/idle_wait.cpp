// One wake-up descriptor (an eventfd) for the whole program: idleWake makes it
// readable only when the main thread may be asleep, so a receive thread pays an
// atomic exchange per message while the main thread is busy.
#include "platform/machine/idle_wait.h"
#include "platform/machine/clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> woken{false};     // input arrived since the main thread last looked
std::atomic<bool> asleep{false};    // the main thread is in (or entering) a wait
IdleWindowWatch* window = nullptr;
uint64_t nextChangeMs = UINT64_MAX;

int wakeFd() {
  static int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

// One read takes the whole count (an eventfd without EFD_SEMAPHORE).
void drainWakeFd() {
  uint64_t count;
  ssize_t got = read(wakeFd(), &count, sizeof count);
  (void)got;
}

}  // namespace

void idleWake() {
  if (woken.exchange(true)) return;
  if (!asleep.exchange(false)) return;
  uint64_t one = 1;
  ssize_t written = write(wakeFd(), &one, sizeof one);
  (void)written;
}

bool idleWaitUntil(uint64_t deadlineMs, int watchFd) {
  if (nextChangeMs < deadlineMs) deadlineMs = nextChangeMs;
  nextChangeMs = UINT64_MAX;
  uint64_t now = hostMonotonicMillis();
  if (deadlineMs <= now) return false;
  // Asleep first, then the last look: a wake between the two finds asleep set.
  asleep.store(true);
  if (woken.exchange(false)) {
    asleep.store(false);
    return true;
  }
  int timeout = deadlineMs - now > 1000000 ? 1000000 : int(deadlineMs - now);
  pollfd fds[3] = {{wakeFd(), POLLIN, 0}};
  int count = 1;
  if (watchFd >= 0) fds[count++] = {watchFd, POLLIN, 0};
  int windowAt = -1;
  if (window && window->fd >= 0) {
    windowAt = count;
    fds[count++] = {window->fd, POLLIN, 0};
    if (window->queued()) timeout = 0;
  }
  int n = poll(fds, nfds_t(count), timeout);
  if (n > 0 && (fds[0].revents & POLLIN)) drainWakeFd();
  if (n > 0 && windowAt >= 0 && fds[windowAt].revents) window->inputSeen = true;
  if (windowAt >= 0 && timeout == 0) window->inputSeen = true;
  asleep.store(false);
  woken.store(false);
  return hostMonotonicMillis() < deadlineMs;
}

void idleNoteChangeAt(uint64_t hostMs) {
  if (hostMs < nextChangeMs) nextChangeMs = hostMs;
}

uint64_t idleNextChange() { return nextChangeMs; }

void idleWatchWindow(IdleWindowWatch* watch) { window = watch; }
