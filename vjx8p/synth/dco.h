// One band-limited oscillator. Every step of the waveform (the saw's wrap, the
// pulse edges, a sync reset) is smoothed by a two-sample polynomial step
// correction, for which the oscillator gives its output one sample late.
#pragma once
#include <cstdint>
#include "vjx8p/synth/sound_params.h"

constexpr float pulseWidth = 0.25f;

struct Dco {
  double phase;       // 0..1
  float held;         // the previous sample, corrected, given out now
  uint32_t noise;     // noise generator state
};

void resetDco(Dco& dco, uint32_t seed, double phase);

// Advances one sample at `increment` cycles per sample (below 0.5). resetAt < 0:
// free running; otherwise a sync reset happened resetAt samples before this
// sample point (0 <= resetAt < 1). *wrappedAt gets, when the oscillator wrapped
// during this sample, how long before the sample point it did (else -1), for
// the oscillator synced to this one.
float stepDco(Dco& dco, DcoWave wave, double increment, double resetAt, double* wrappedAt);
