// An ADSR envelope as the analogue ones move: the attack runs up an exponential
// curve aimed past the top, decay and release fall exponentially.
#pragma once
#include "vjx8p/synth/sound_params.h"

enum EnvelopeStage { stageIdle, stageAttack, stageDecay, stageSustain, stageRelease };

struct Envelope {
  EnvelopeStage stage;
  float level;
  float attackCoef, decayCoef, releaseCoef, sustain;
};

// Sets the rates for a key: higher keys run faster by the key follow setting.
void setEnvelopeTimes(Envelope& env, const EnvelopeTimes& times, int note, float sampleRate);
void envelopeGateOn(Envelope& env);    // from wherever it is, so a retrigger never jumps
void envelopeGateOff(Envelope& env);
float stepEnvelope(Envelope& env);
