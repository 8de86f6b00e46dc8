// Ladder low-pass.
#include "vjx8p/synth/ladder_filter.h"

float stepLadder(LadderFilter& f, float input, float g, float k) {
  float G = g / (1.0f + g);
  float keep = 1.0f - G;
  // The loop's output as a function of its input, from the stage states.
  float G2 = G * G;
  float sigma = G2 * G * keep * f.s[0] + G2 * keep * f.s[1] + G * keep * f.s[2] + keep * f.s[3];
  float y4 = (G2 * G2 * input + sigma) / (1.0f + k * G2 * G2);
  float x = softSaturate(input - k * y4);
  for (int i = 0; i < 4; i++) {
    float v = (x - f.s[i]) * G;
    float y = v + f.s[i];
    f.s[i] = y + v;
    x = y;
  }
  return x;
}
