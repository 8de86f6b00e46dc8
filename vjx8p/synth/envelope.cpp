// Envelope generator.
#include "vjx8p/synth/envelope.h"
#include <cmath>

// Moves the level a fraction of the way to its target at each sample, which gives exponential
// curves. setEnvelopeTimes must fill the coefficients before stepEnvelope runs. The gate calls
// only change the stage; stepEnvelope makes the later changes itself as levels are reached.
static const float attackTarget = 1.3f;
static const float timeConstantsPerFall = 4.6f;   // a fall reaches -40 dB in its time
static const float silence = 1.0e-4f;

static float coefficient(float seconds, float sampleRate) {
  return 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

void setEnvelopeTimes(Envelope& env, const EnvelopeTimes& times, int note, float sampleRate) {
  // An octave above note 60 with keyFollow 0.5 gives 2^-0.5, so times shrink to about 0.71.
  float scale = std::exp2(-(note - 60) / 12.0f * times.keyFollow);
  // Aimed at 1.3, a rise from 0 passes 1 after ln(1.3 / 0.3), about 1.47, time constants; dividing
  // by that makes attack the time to the top.
  float attackTau = times.attack * scale / std::log(attackTarget / (attackTarget - 1.0f));
  env.attackCoef = coefficient(attackTau, sampleRate);
  env.decayCoef = coefficient(times.decay * scale / timeConstantsPerFall, sampleRate);
  env.releaseCoef = coefficient(times.release * scale / timeConstantsPerFall, sampleRate);
  env.sustain = times.sustain;
}

void envelopeGateOn(Envelope& env) { env.stage = stageAttack; }

void envelopeGateOff(Envelope& env) {
  if (env.stage != stageIdle) env.stage = stageRelease;
}

float stepEnvelope(Envelope& env) {
  switch (env.stage) {
    case stageAttack:
      env.level += (attackTarget - env.level) * env.attackCoef;
      if (env.level >= 1.0f) {
        env.level = 1.0f;
        env.stage = stageDecay;
      }
      break;
    case stageDecay:
      env.level += (env.sustain - env.level) * env.decayCoef;
      if (std::fabs(env.level - env.sustain) < silence) env.stage = stageSustain;
      break;
    case stageSustain:
      env.level += (env.sustain - env.level) * env.decayCoef;   // follows a moved slider smoothly
      break;
    case stageRelease:
      env.level -= env.level * env.releaseCoef;
      // An exponential fall only approaches 0, so a small enough level is cut to 0 and the stage
      // goes idle.
      if (env.level < silence) {
        env.level = 0.0f;
        env.stage = stageIdle;
      }
      break;
    case stageIdle:
      break;
  }
  return env.level;
}
