// JXP_CLOCK chooses the virtual clock and its start time.
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/runtime/service.h"

TEST(ClockEnvironment, VirtualWithStartTime) {
  setenv("JXP_CLOCK", "virtual@23:59:59.00", 1);
  ASSERT_TRUE(virtualClockActive());
  TimeOfDay t = timeOfDay();
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 235959);
  EXPECT_EQ(t.hundredths, 0);
  // Waiting 1.5 s from 23:59:59.00 crosses midnight, so the packed hour, minute and second go from
  // 235959 to 0 and 50 hundredths remain.
  waitMillis(1500);
  t = timeOfDay();
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 0);
  EXPECT_EQ(t.hundredths, 50);
}
