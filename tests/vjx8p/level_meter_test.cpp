// The outputs' peak meter: what it reads for a block, how fast it falls, and
// when it reads silence.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "vjx8p/level_meter.h"

static const float rate = 48000.0f;

// Silence for `seconds`, in blocks of `block` frames.
static void silence(LevelMeter& meter, float seconds, int block) {
  std::vector<float> zero(block, 0.0f);
  for (int done = 0; done < static_cast<int>(seconds * rate); done += block)
    meterBlock(meter, zero.data(), zero.data(), block, rate);
}

TEST(LevelMeter, ReadsTheLargestSampleOfEitherOutputAtOnce) {
  LevelMeter meter;
  float left[4] = {0.1f, 0.3f, -0.2f, 0.0f};
  float right[4] = {0.0f, -0.5f, 0.4f, 0.1f};
  meterBlock(meter, left, right, 4, rate);
  EXPECT_FLOAT_EQ(meter.level, 0.5f) << "a negative sample counts by its size";
  float quiet[4] = {0.05f, 0.0f, 0.0f, 0.0f};
  meterBlock(meter, quiet, quiet, 4, rate);
  EXPECT_NEAR(meter.level, 0.5f, 0.001f) << "a quieter block does not pull it down at once";
  float loud[4] = {0.0f, 0.0f, 0.9f, 0.0f};
  meterBlock(meter, loud, quiet, 4, rate);
  EXPECT_FLOAT_EQ(meter.level, 0.9f);
}

TEST(LevelMeter, FallsSixtyDecibelsASecondWhateverTheBlockAndReadsZeroBelowEightyDown) {
  struct Case {
    float seconds;
    float decibels;   // below the peak; 0 for "reads silence"
  };
  const Case cases[] = {{0.1f, -6}, {0.5f, -30}, {1.0f, -60}, {1.3f, -78}, {1.4f, 0}, {3.0f, 0}};
  for (int block : {64, 256, 1024}) {
    for (const Case& c : cases) {
      LevelMeter meter;
      float one = 1.0f;
      meterBlock(meter, &one, &one, 1, rate);
      silence(meter, c.seconds, block);
      // The blocks end up to one block past the time asked: at 1024 frames 21 ms, 1.3 dB.
      if (c.decibels == 0) {
        EXPECT_EQ(meter.level, 0.0f) << c.seconds << " s in blocks of " << block;
        EXPECT_EQ(levelDecibels(meter.level), levelSilent);
      } else {
        EXPECT_NEAR(20 * std::log10(meter.level), c.decibels, 1.5) << c.seconds << " s in blocks of " << block;
        EXPECT_NEAR(levelDecibels(meter.level), c.decibels, 2) << c.seconds << " s in blocks of " << block;
      }
    }
  }
}
