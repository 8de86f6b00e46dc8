#include "platform/machine/private/port_timing.h"
#include "platform/machine/clock.h"
#include "platform/machine/idle_wait.h"

namespace {
constexpr int pollsPerMilli = 1000;
// Under the real clock the reads are slept in batches: a read costs the host far
// less than its bus time, and one sleep for a few milliseconds of reads keeps a
// program's busy-wait an idle wait of the host.
constexpr int batchMillis = 5;
int pollsCounted = 0;
uint64_t batchStartMs = 0;
}  // namespace

void portBusyPollElapsed() {
  if (virtualClockActive()) {
    if (++pollsCounted < pollsPerMilli) return;
    pollsCounted = 0;
    advanceVirtualClock(1);
    return;
  }
  if (pollsCounted++ == 0) batchStartMs = hostMonotonicMillis();
  if (pollsCounted < pollsPerMilli * batchMillis) return;
  pollsCounted = 0;
  idleWaitUntil(batchStartMs + batchMillis);
}
