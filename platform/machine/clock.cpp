// The real clock (host local time, a steady millisecond counter) and the virtual
// clock that moves only when the program waits or idles.
#include "platform/machine/clock.h"
#include "platform/machine/cpu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr uint64_t millisPerDay = 86400000ull;

// Two parts are kept so that time of day can wrap at midnight while the elapsed count, which
// serves deadlines, keeps growing.
struct VirtualClock {
  bool active = false;
  uint64_t startOfDayMs = 12ull * 3600 * 1000;  // time of day when it started
  uint64_t elapsedMs = 0;
};

VirtualClock virtualClock;
bool environmentRead = false;
// Starts true, so the first programClockLooked call answers true even if no clock was read yet.
bool clockLooked = true;

// The result is within one day: a leap second at 23:59:60 gives 86400000, which wraps to 0, and a
// negative sum is moved up by one day.
uint64_t dayMillis(int hour, int minute, int second, int hundredths) {
  int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + int64_t(hundredths) * 10;
  ms %= int64_t(millisPerDay);
  if (ms < 0) ms += millisPerDay;
  return uint64_t(ms);
}

// JXP_CLOCK=virtual or virtual@HH:MM:SS.hh selects the virtual clock.
void readEnvironment() {
  if (environmentRead) return;
  // Set before useVirtualClock is reached, and by both use functions too, so a clock chosen in
  // code beats JXP_CLOCK.
  environmentRead = true;
  const char* setting = getenv("JXP_CLOCK");
  if (!setting || strncmp(setting, "virtual", 7) != 0 || virtualClock.active) return;
  int h = 12, m = 0, s = 0, hs = 0;
  if (setting[7] == '@') {
    // Three fields are enough: "9:05:07" leaves hs at 0. A failed scan may have overwritten some
    // values, so the fallback sets all four again.
    if (sscanf(setting + 8, "%d:%d:%d.%d", &h, &m, &s, &hs) < 3 || h < 0 || h > 23 || m < 0 ||
        m > 59 || s < 0 || s > 59 || hs < 0 || hs > 99) {
      fprintf(stderr, "JXP_CLOCK: bad start time \"%s\", using 12:00:00.00\n", setting + 8);
      h = 12, m = s = hs = 0;
    }
  }
  useVirtualClock(h, m, s, hs);
}

uint64_t realMillisSinceMidnight() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm local;
  localtime_r(&seconds, &local);
  return dayMillis(local.tm_hour, local.tm_min, local.tm_sec, 0) + uint64_t(now.tv_nsec / 1000000);
}

uint64_t millisSinceMidnight() {
  readEnvironment();
  // A start at 23:59:59.00 with 2000 ms elapsed gives 1000, one second past midnight.
  if (virtualClock.active) return (virtualClock.startOfDayMs + virtualClock.elapsedMs) % millisPerDay;
  return realMillisSinceMidnight();
}

}  // namespace

TimeOfDay timeOfDay() {
  // Pending handlers run before the clock is read, so the time returned includes any they let
  // pass.
  deliverPendingInterrupts();
  clockLooked = true;
  uint64_t ms = millisSinceMidnight();
  TimeOfDay t;
  t.hour = int(ms / 3600000);
  t.minute = int(ms / 60000 % 60);
  t.second = int(ms / 1000 % 60);
  t.hundredths = int(ms / 10 % 100);
  return t;
}

// The PC timer runs at 1193180 Hz divided by 65536: about 18.2 ticks a second.
uint32_t tickCount() {
  deliverPendingInterrupts();
  clockLooked = true;
  // The product needs 64 bits. Noon is 43200000 ms, which gives tick 786520; the count starts
  // again from 0 at midnight.
  return uint32_t(millisSinceMidnight() * 1193180ull / 65536000ull);
}

uint64_t hostMonotonicMillis() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec / 1000000);
}

uint64_t platformMillis() {
  readEnvironment();
  // Counts from the last useVirtualClock call, not from midnight, and does not wrap with the day.
  if (virtualClock.active) return virtualClock.elapsedMs;
  return hostMonotonicMillis();
}

uint64_t platformMicros() {
  readEnvironment();
  if (virtualClock.active) return virtualClock.elapsedMs * 1000;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec / 1000);
}

uint64_t monotonicMillis() {
  deliverPendingInterrupts();
  clockLooked = true;
  return platformMillis();
}

uint64_t monotonicMicros() {
  deliverPendingInterrupts();
  clockLooked = true;
  return platformMicros();
}

// Reading the flag clears it, so a second caller would miss looks already reported to the first.
bool programClockLooked() {
  bool looked = clockLooked;
  clockLooked = false;
  return looked;
}

void idleOneMilli() {
  readEnvironment();
  if (virtualClock.active) {
    virtualClock.elapsedMs++;
    return;
  }
  // A signal can end this sleep early, so it is a polling step and not an exact wait.
  timespec pause = {0, 1000000};
  nanosleep(&pause, nullptr);
}

void useVirtualClock(int hour, int minute, int second, int hundredths) {
  environmentRead = true;
  virtualClock.active = true;
  virtualClock.startOfDayMs = dayMillis(hour, minute, second, hundredths);
  virtualClock.elapsedMs = 0;
}

void useRealClock() {
  environmentRead = true;
  virtualClock.active = false;
}

bool virtualClockActive() {
  readEnvironment();
  return virtualClock.active;
}

void advanceVirtualClock(int ms) {
  // Zero and negative values are ignored: converted to unsigned, a negative one would turn the
  // clock back.
  if (virtualClockActive() && ms > 0) virtualClock.elapsedMs += uint64_t(ms);
}
