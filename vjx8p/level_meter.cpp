// Peak meter.
#include "vjx8p/level_meter.h"
#include <cmath>

// Finds the block's largest absolute sample and keeps either that or the old level after its fall,
// whichever is higher; 480 samples at 48000 Hz let the old level fall by 0.6 dB.
void meterBlock(LevelMeter& meter, const float* left, const float* right, int count, float sampleRate) {
  float peak = 0;   // plain comparisons, not fmax: the loop then runs in vector steps
  for (int i = 0; i < count; i++) {
    float a = std::fabs(left[i]), b = std::fabs(right[i]);
    peak = a > peak ? a : peak;
    peak = b > peak ? b : peak;
  }
  float seconds = static_cast<float>(count) / sampleRate;
  float fallen = meter.level * std::pow(10.0f, -levelFallDecibelsPerSecond / 20.0f * seconds);
  float level = std::fmax(peak, fallen);
  meter.level = level < levelFloor ? 0.0f : level;
}

int levelDecibels(float level) {
  // The logarithm has no finite value at zero; a level of 0.5 gives -6.
  if (level <= 0) return levelSilent;
  return static_cast<int>(std::lround(20.0f * std::log10(level)));
}
