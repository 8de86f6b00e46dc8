// The tone's LFO, one for all voices: sine, square or random steps.
#pragma once
#include <cstdint>
#include "vjx8p/synth/sound_params.h"

struct Lfo {
  double phase;
  float randomValue;
  uint32_t seed;
};

void resetLfo(Lfo& lfo);
// Advances `samples` samples and gives the value -1..1 at the end.
float stepLfo(Lfo& lfo, LfoWave wave, float hz, float sampleRate, int samples);
