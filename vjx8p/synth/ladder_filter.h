// The 24 dB/octave low-pass: four one-pole stages in a loop with resonance
// feedback, solved without a unit delay in the loop, with the input stage driven
// through a soft saturation as transistor ladders and OTA cascades are.
#pragma once

struct LadderFilter {
  float s[4];
};

// g: tan(pi * cutoff / sampleRate); k: feedback 0..4.
float stepLadder(LadderFilter& f, float input, float g, float k);

// A smooth saturation that stays within -1..1 (a rational tanh).
inline float softSaturate(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
