// Internal to the platform: the idle step of the service loop and the host's own
// steady clock (frame pacing must follow real time even under the virtual clock).
#pragma once
#include <cstdint>

void idleOneMilli();            // sleep ~1 ms, or advance the virtual clock by 1 ms
uint64_t hostMonotonicMillis(); // real milliseconds, whichever clock is in use
