// LFO.
#include "vjx8p/synth/lfo.h"
#include <cmath>

// Keeps a phase of 0..1 that wraps at the end of a cycle, and draws a new random value on a wrap.
// resetLfo must run before the first stepLfo.
void resetLfo(Lfo& lfo) {
  lfo.phase = 0.0;
  lfo.randomValue = 0.0f;
  lfo.seed = 0x2545F491u;
}

float stepLfo(Lfo& lfo, LfoWave wave, float hz, float sampleRate, int samples) {
  lfo.phase += hz * samples / sampleRate;
  if (lfo.phase >= 1.0) {
    // floor takes off several whole cycles when one call spans more than one.
    lfo.phase -= std::floor(lfo.phase);
    lfo.seed = lfo.seed * 1664525u + 1013904223u;
    lfo.randomValue = static_cast<float>(lfo.seed >> 8) / 8388608.0f - 1.0f;
  }
  switch (wave) {
    case lfoSine: return static_cast<float>(std::sin(2.0 * M_PI * lfo.phase));
    case lfoSquare: return lfo.phase < 0.5 ? 1.0f : -1.0f;
    default: return lfo.randomValue;
  }
}
