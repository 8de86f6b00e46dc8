#include "platform/machine/private/port_timing.h"
#include "platform/machine/clock.h"

namespace {
constexpr int pollsPerMilli = 1000;
int pollsCounted = 0;
}  // namespace

void portBusyPollElapsed() {
  if (!virtualClockActive()) return;
  if (++pollsCounted < pollsPerMilli) return;
  pollsCounted = 0;
  advanceVirtualClock(1);
}
