// Chorus.
#include "vjx8p/synth/chorus.h"
#include <cmath>
#include <cstring>

// Feeds the mono sum into a ring buffer and mixes it with two delayed reads, one for each side.
// resetChorus must come first, then stepChorus runs once per sample, and chorusQuiet tells when
// silence has filled the whole ring. The mode picks the row of settings: row 1 sweeps 4 to 8 ms,
// row 2 sweeps 1.5 to 8.5 ms.
struct ChorusSetting {
  float rateHz, centreMs, depthMs;
};
static const ChorusSetting chorusSettings[3] = {{0.0f, 0.0f, 0.0f}, {0.5f, 6.0f, 2.0f}, {0.85f, 5.0f, 3.5f}};
static const float dryGain = 0.75f;
static const float wetGain = 0.6f;

void resetChorus(Chorus& chorus) { std::memset(&chorus, 0, sizeof chorus); chorus.quietSamples = chorusBufferLength; }

static float readDelayed(const Chorus& chorus, float delaySamples) {
  float position = static_cast<float>(chorus.write) - delaySamples;
  int whole = static_cast<int>(std::floor(position));
  float fraction = position - whole;
  // The mask wraps the index into the ring, which needs a power-of-two length. A position of
  // 711.75 gives a quarter of sample 711 and three quarters of 712.
  float a = chorus.buffer[whole & (chorusBufferLength - 1)];
  float b = chorus.buffer[(whole + 1) & (chorusBufferLength - 1)];
  return a + (b - a) * fraction;
}

void stepChorus(Chorus& chorus, int mode, float sampleRate, float input, float& left, float& right) {
  const ChorusSetting& s = chorusSettings[mode];
  chorus.buffer[chorus.write & (chorusBufferLength - 1)] = input;
  chorus.quietSamples = input == 0.0f ? chorus.quietSamples + 1 : 0;
  chorus.phase += s.rateHz / sampleRate;
  if (chorus.phase >= 1.0) chorus.phase -= 1.0;
  // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
  float triangle = static_cast<float>(chorus.phase < 0.5 ? 4.0 * chorus.phase - 1.0 : 3.0 - 4.0 * chorus.phase);
  float msToSamples = sampleRate / 1000.0f;
  float a = readDelayed(chorus, (s.centreMs + s.depthMs * triangle) * msToSamples);
  float b = readDelayed(chorus, (s.centreMs - s.depthMs * triangle) * msToSamples);
  chorus.write++;
  left = dryGain * input + wetGain * a;
  right = dryGain * input + wetGain * b;
}

bool chorusQuiet(const Chorus& chorus) { return chorus.quietSamples >= chorusBufferLength; }
