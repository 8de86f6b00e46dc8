// The output level as a peak meter shows it: the largest sample of either
// output, taken at once and falling steadily afterwards, so that a short peak
// stays readable for a moment and silence reads 0 soon after the sound ends.
#pragma once

constexpr float levelFallDecibelsPerSecond = 60.0f;
constexpr float levelFloor = 1e-4f;   // -80 dB: below it the meter reads 0
constexpr int levelSilent = -1000;    // levelDecibels of a meter that reads 0

struct LevelMeter {
  float level = 0;   // 0..1 of full scale
};

// Takes count samples of both outputs, rendered at sampleRate.
void meterBlock(LevelMeter& meter, const float* left, const float* right, int count, float sampleRate);
// The level in decibels of full scale, rounded; levelSilent when the meter reads 0.
int levelDecibels(float level);
