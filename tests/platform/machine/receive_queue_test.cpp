// The cable's receive queue against a plain deque: random pushes and pops of random
// sizes, so that the ring wraps, grows while wrapped and runs into its limit.
#include "platform/machine/private/receive_queue.h"
#include <gtest/gtest.h>
#include <deque>
#include <random>
#include <vector>

namespace {

TEST(ReceiveQueue, KeepsOrderThroughWrapsAndGrowthAndStopsAtItsLimit) {
  const size_t limit = 300000;   // past the first ring and two doublings
  ReceiveQueue queue(limit);
  std::deque<uint8_t> expected;
  std::mt19937 rng(5);
  uint8_t next = 0;
  size_t refused = 0;
  bool emptiedAfterRefusing = false;
  std::vector<uint8_t> in, out;
  for (int step = 0; step < 4000; step++) {
    // Pushes outweigh pops at first, so the queue fills up to its limit, then the
    // other way round, so it empties again.
    bool filling = step < 2000;
    bool oneInThree = std::uniform_int_distribution<int>(0, 2)(rng) == 0;
    if (filling != oneInThree) {
      in.resize(std::uniform_int_distribution<size_t>(0, 9000)(rng));
      for (uint8_t& b : in) b = next++;
      size_t kept = queue.push(in.data(), in.size());
      size_t room = limit - expected.size();
      ASSERT_EQ(in.size() < room ? in.size() : room, kept) << "step " << step;
      expected.insert(expected.end(), in.begin(), in.begin() + std::ptrdiff_t(kept));
      next = uint8_t(next - (in.size() - kept));   // what was refused comes again
      refused += in.size() - kept;
    } else {
      out.resize(std::uniform_int_distribution<size_t>(0, 9000)(rng));
      size_t got = queue.pop(out.data(), out.size());
      ASSERT_EQ(out.size() < expected.size() ? out.size() : expected.size(), got) << "step " << step;
      for (size_t i = 0; i < got; i++) {
        ASSERT_EQ(expected.front(), out[i]) << "step " << step << ", byte " << i;
        expected.pop_front();
      }
    }
    ASSERT_EQ(expected.size(), queue.size());
    ASSERT_EQ(limit - expected.size(), queue.room());
    if (refused > 0 && expected.empty()) emptiedAfterRefusing = true;
  }
  EXPECT_GT(refused, 0u) << "the limit was never reached";
  EXPECT_TRUE(emptiedAfterRefusing) << "the queue never emptied again";
}

}  // namespace
