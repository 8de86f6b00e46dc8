#include "platform/machine/private/port_timing.h"
#include "platform/machine/clock.h"
#include "platform/machine/idle_wait.h"

int port_timing_detail::pollsLeft = 0;

namespace {
constexpr int pollsPerMilli = 1000;
// Under the real clock the reads are slept in batches: a read costs the host far
// less than its bus time, and one sleep for each 20 ms of reads keeps a program's
// busy-wait an idle wait of the host with few wake-ups.
constexpr int batchMillis = 20;

struct Batch {
  bool open = false;
  bool virtualTime = false;   // under the virtual clock: a millisecond of polls
  uint64_t startMs = 0;       // real clock: when its first poll was made
};
Batch batch;
}  // namespace

void port_timing_detail::batchStep() {
  if (!batch.open) {   // this poll is the batch's first
    batch.open = true;
    batch.virtualTime = virtualClockActive();
    pollsLeft = (batch.virtualTime ? pollsPerMilli : pollsPerMilli * batchMillis) - 1;
    if (!batch.virtualTime) batch.startMs = hostMonotonicMillis();
    return;
  }
  batch.open = false;
  pollsLeft = 0;
  if (batch.virtualTime)
    advanceVirtualClock(1);
  else
    idleWaitUntil(batch.startMs + batchMillis);
}
