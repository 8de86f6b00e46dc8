// Band-limited DCO.
#include "vjx8p/synth/dco.h"

void resetDco(Dco& dco, uint32_t seed, double phase) {
  dco.phase = phase;
  dco.held = 0.0f;
  dco.noise = seed | 1u;
}

static float naive(DcoWave wave, double phase) {
  switch (wave) {
    case waveSaw: return static_cast<float>(2.0 * phase - 1.0);
    case waveSquare: return phase < 0.5 ? 1.0f : -1.0f;
    // Without its mean, as after the coupling capacitor: the pulse sits at 1.5 and -0.5.
    case wavePulse: return (phase < pulseWidth ? 1.0f : -1.0f) + (1.0f - 2.0f * pulseWidth);
    default: return 0.0f;
  }
}

// A step of `height` that happened `late` samples (0..1) before this sample:
// the previous sample and this one get the two halves of the smoothing.
static void addStep(Dco& dco, float& now, float height, double late) {
  double d = late;
  dco.held += static_cast<float>(height * d * d * 0.5);
  now -= static_cast<float>(height * (1.0 - d) * (1.0 - d) * 0.5);
}

// The steps the waveform takes between phases from and to (from <= to < 2).
static void edgesBetween(Dco& dco, DcoWave wave, float& now, double from, double to, double increment, double lateAtTo) {
  double edge = wave == waveSaw ? -1.0 : (wave == waveSquare ? 0.5 : pulseWidth);
  if (wave != waveSaw && from < edge && to >= edge) addStep(dco, now, -2.0f, lateAtTo + (to - edge) / increment);
  if (from < 1.0 && to >= 1.0) {
    addStep(dco, now, wave == waveSaw ? -2.0f : 2.0f, lateAtTo + (to - 1.0) / increment);
    double edge2 = edge + 1.0;
    if (wave != waveSaw && to >= edge2) addStep(dco, now, -2.0f, lateAtTo + (to - edge2) / increment);
  }
}

float stepDco(Dco& dco, DcoWave wave, double increment, double resetAt, double* wrappedAt) {
  if (wrappedAt) *wrappedAt = -1.0;
  if (wave == waveNoise) {
    dco.noise = dco.noise * 1664525u + 1013904223u;
    float white = static_cast<float>(static_cast<int32_t>(dco.noise)) * (1.0f / 2147483648.0f);
    double p = dco.phase + increment;
    if (p >= 1.0) {
      p -= 1.0;
      if (wrappedAt) *wrappedAt = p / increment;
    }
    dco.phase = p;
    float out = dco.held;
    dco.held = white * 0.8f;
    return out;
  }
  float now = 0.0f;
  double before = resetAt >= 0.0 ? 1.0 - resetAt : 1.0;
  double p = dco.phase + increment * before;
  edgesBetween(dco, wave, now, dco.phase, p, increment, resetAt >= 0.0 ? resetAt : 0.0);
  if (p >= 1.0) {
    p -= 1.0;
    if (wrappedAt && resetAt < 0.0) *wrappedAt = p / increment;
  }
  if (resetAt >= 0.0) {
    float jump = naive(wave, 0.0) - naive(wave, p);
    if (jump != 0.0f) addStep(dco, now, jump, resetAt);
    double after = increment * resetAt;
    edgesBetween(dco, wave, now, 0.0, after, increment, 0.0);
    p = after;
    if (wrappedAt) *wrappedAt = resetAt;   // a reset starts a new cycle for its own follower
  }
  dco.phase = p;
  now += naive(wave, p);
  float out = dco.held;
  dco.held = now;
  return out;
}
