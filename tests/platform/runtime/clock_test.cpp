// The virtual clock: time of day, the 18.2 Hz tick count and waits.
#include <gtest/gtest.h>

#include "platform/runtime/service.h"

namespace {

// Reads the clock once, so that the four fields compared belong to the same moment.
void expectTime(int h, int m, int s, int hs) {
  TimeOfDay t = timeOfDay();
  EXPECT_EQ(t.hour, h);
  EXPECT_EQ(t.minute, m);
  EXPECT_EQ(t.second, s);
  EXPECT_EQ(t.hundredths, hs);
}

TEST(VirtualClock, MovesOnlyByWaitsAndWrapsAtMidnight) {
  useVirtualClock(23, 59, 59, 50);
  expectTime(23, 59, 59, 50);
  uint64_t start = monotonicMillis();
  // The results are dropped on purpose: these two calls only have to leave monotonic time where it
  // was.
  timeOfDay();
  tickCount();
  EXPECT_EQ(monotonicMillis(), start) << "reading the clock takes no time";
  waitMillis(400);
  expectTime(23, 59, 59, 90);
  waitMillis(250);
  expectTime(0, 0, 0, 15);
  EXPECT_EQ(monotonicMillis() - start, 650u) << "monotonic time does not wrap";
  // 0.15 s after midnight is 2.7 ticks; a count that had not started again would be above 1573000.
  EXPECT_LE(tickCount(), 3u);
  advanceVirtualClock(3600 * 1000);
  expectTime(1, 0, 0, 15);
}

// The PC timer ticks 1193180/65536 times a second: 65543 ticks in the first hour,
// 1573040 (0x1800B0) in a day.
TEST(VirtualClock, TickCountFollowsThePcTimer) {
  // Part ticks are cut off, not rounded: 23:59:59.99 is 1573039.86 ticks and counts as 1573039.
  struct { int h, m, s, hs; uint32_t ticks; } cases[] = {
    {0, 0, 0, 0, 0}, {0, 0, 1, 0, 18}, {0, 0, 10, 0, 182}, {1, 0, 0, 0, 65543},
    {12, 0, 0, 0, 786520}, {23, 59, 59, 99, 1573039},
  };
  for (const auto& c : cases) {
    useVirtualClock(c.h, c.m, c.s, c.hs);
    EXPECT_EQ(tickCount(), c.ticks) << c.h << ":" << c.m << ":" << c.s << "." << c.hs;
  }
  useVirtualClock(23, 59, 59, 99);
  waitMillis(10);
  EXPECT_EQ(tickCount(), 0u) << "the count starts again at midnight";
}

TEST(VirtualClock, NonPositiveWaitsReturnAtOnce) {
  useVirtualClock(8, 0, 0, 0);
  waitMillis(0);
  waitMillis(-20);
  // Choosing a virtual clock also starts monotonic time at 0, whatever the time of day, so 0 means
  // neither wait moved it.
  EXPECT_EQ(monotonicMillis(), 0u);
}

TEST(RealClock, WaitsRealTime) {
  useRealClock();
  EXPECT_FALSE(virtualClockActive());
  uint64_t start = monotonicMillis();
  waitMillis(30);
  uint64_t took = monotonicMillis() - start;
  // The lower bound is exact; the upper one is wide, so that a busy machine does not fail the
  // test.
  EXPECT_GE(took, 30u);
  EXPECT_LT(took, 500u);
  TimeOfDay t = timeOfDay();
  EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.hundredths >= 0 && t.hundredths < 100);
}

// A wait for a moment in microseconds never ends before it: on the virtual clock
// at the first whole millisecond from it on, on the real clock soon after it (how
// soon a busy machine decides; the benchmarks measure it).
TEST(VirtualClock, WaitUntilAMicrosecondEndsAtTheFirstMillisecondFromIt) {
  useVirtualClock(8, 0, 0, 0);
  waitUntilMicros(12000);
  EXPECT_EQ(monotonicMicros(), 12000u);
  waitUntilMicros(12001);
  EXPECT_EQ(monotonicMicros(), 13000u);
  waitUntilMicros(5000);   // passed already
  EXPECT_EQ(monotonicMicros(), 13000u);
}

TEST(RealClock, WaitUntilAMicrosecondNeverEndsBeforeIt) {
  useRealClock();
  for (uint64_t ahead : {300, 1700, 2300, 7900}) {
    uint64_t moment = monotonicMicros() + ahead;
    waitUntilMicros(moment);
    uint64_t now = monotonicMicros();
    EXPECT_GE(now, moment) << ahead;
    EXPECT_LT(now, moment + 200000) << ahead;
  }
}

}  // namespace
