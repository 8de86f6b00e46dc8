// A voice.
#include "vjx8p/synth/voice.h"
#include <cmath>

// Turns a note into sound in blocks: pitch, cutoff and levels are worked out once a block, while
// oscillators, filter and envelopes step once a sample. startVoice sets the note and gates the
// envelopes on, releaseVoice gates them off, and renderVoice keeps mixing into the output until
// the VCA has closed and then clears `active`. The end values of each block stay in the voice as
// the start of the next block's ramps, so blocks of one voice must be rendered in order.
static const float lowestCutoffHz = 16.0f;
static const float maxIncrement = 0.45f;    // cycles per sample
static const float xmodDepth = 0.9f;
static const float gateRampSeconds = 0.002f;
static const float voiceGain = 0.5f;
static const float glideDoneSemitones = 0.001f;

void initVoice(Voice& voice, int index) {
  voice = Voice();
  // index * 2 + d + 1 differs for each oscillator of each voice (voice 2, d = 1 gives 6), so no
  // two are reset with the same second argument.
  for (int d = 0; d < 2; d++) resetDco(voice.dco[d], 0x9E3779B9u * (index * 2 + d + 1), 0.37 * index + 0.21 * d);
  voice.env[0].stage = voice.env[1].stage = stageIdle;
}

// Must read `active` before setting it: a voice that was idle gets its envelopes gated on even
// without retrigger.
void startVoice(Voice& voice, const SoundParams& params, int note, float velocity, float fromPitch, bool retrigger,
                float sampleRate, uint32_t now) {
  voice.pitch = fromPitch >= 0.0f ? fromPitch : static_cast<float>(note);
  // Zero marks the ramps as having no start, and renderVoice then begins at the new note's own
  // pitch and cutoff.
  if (!voice.active) voice.incrementFrom[0] = 0.0f;   // nothing to slide from
  voice.note = note;
  voice.velocity = velocity;
  voice.keyDown = true;
  voice.sustained = false;
  voice.startedAt = now;
  for (int e = 0; e < 2; e++) setEnvelopeTimes(voice.env[e], params.env[e], note, sampleRate);
  if (retrigger || !voice.active) {
    envelopeGateOn(voice.env[0]);
    envelopeGateOn(voice.env[1]);
    voice.lfoSeconds = 0.0f;
  }
  voice.active = true;
}

void releaseVoice(Voice& voice) {
  voice.keyDown = false;
  voice.sustained = false;
  envelopeGateOff(voice.env[0]);
  envelopeGateOff(voice.env[1]);
}

// Velocity scales the envelope by the share given in amount.dynamics: at 0.5, velocity 0.5 gives a
// factor of 0.75. Sources other than the two envOne values read the second envelope.
static float envSignal(const Voice& voice, const EnvAmount& amount) {
  bool one = amount.source == envOneNormal || amount.source == envOneInverted;
  bool inverted = amount.source == envOneInverted || amount.source == envTwoInverted;
  float level = voice.env[one ? 0 : 1].level;
  float dynamics = 1.0f - amount.dynamics + amount.dynamics * voice.velocity;
  return (inverted ? -level : level) * amount.depth * dynamics;
}

// Note 69 gives 440 Hz and 81 gives 880 Hz, about 0.0183 cycles per sample at 48 kHz. The cap
// keeps high notes below half the sample rate.
static float incrementOf(float semitones, float sampleRate) {
  float hz = 440.0f * std::exp2((semitones - 69.0f) / 12.0f);
  float increment = hz / sampleRate;
  return increment > maxIncrement ? maxIncrement : increment;
}

void renderVoice(Voice& voice, const SoundParams& params, const VoiceControl& control, float* out, int count) {
  float rate = control.sampleRate;
  float blockSeconds = count / rate;
  if (params.portamento && params.portamentoSeconds > 0.0f) {
    // The exponential makes the glide independent of block length: after portamentoSeconds about
    // 63% of the distance is covered. It would approach the note without end, hence the snap
    // below.
    float coef = 1.0f - std::exp(-blockSeconds / params.portamentoSeconds);
    voice.pitch += (voice.note - voice.pitch) * coef;
    if (std::fabs(voice.note - voice.pitch) < glideDoneSemitones) voice.pitch = static_cast<float>(voice.note);
  } else {
    voice.pitch = static_cast<float>(voice.note);
  }
  voice.lfoSeconds += blockSeconds;
  float fade = 1.0f;
  if (params.lfoDelaySeconds > 0.0f) {
    // The fade-in lasts half the delay: with a delay of 1 s the LFO is silent up to 1 s, at half
    // depth at 1.25 s and full from 1.5 s.
    float rise = params.lfoDelaySeconds * 0.5f;
    fade = (voice.lfoSeconds - params.lfoDelaySeconds) / rise;
    fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
  }
  float lfo = control.lfo * fade;

  float dcoEnv = envSignal(voice, params.dcoEnv);
  float increment[2];
  for (int d = 0; d < 2; d++) {
    float semitones = voice.pitch + 12.0f * params.dcoOctave[d] + params.dcoSemitones[d] + control.pitchOffset +
                      lfo * params.dcoLfoSemitones[d] + dcoEnv * params.dcoEnvSemitones[d] + voice.detuneCents * 0.01f;
    if (d == 1) semitones += params.dco2FineCents * 0.01f;
    increment[d] = incrementOf(semitones, rate);
  }
  // Octaves above lowestCutoffHz: a sum of 5 gives 512 Hz. With key follow at 1, note 72 adds one
  // octave over note 60.
  float octaves = params.cutoffOctaves + envSignal(voice, params.vcfEnv) * params.vcfEnvOctaves +
                  lfo * params.vcfLfoOctaves + params.vcfKeyFollow * (voice.note - 60) / 12.0f + control.brillianceOctaves;
  float cutoff = lowestCutoffHz * std::exp2(octaves);
  // Keeps the argument of tan below a quarter turn, where it would run to infinity and change
  // sign.
  if (cutoff > maxIncrement * rate) cutoff = maxIncrement * rate;
  float g = std::tan(static_cast<float>(M_PI) * cutoff / rate);
  // An inverted envelope can push the sum below 0 and a normal one above 1, so it is clamped.
  float level2 = params.mixDco2 + envSignal(voice, params.mixEnv);
  level2 = level2 < 0.0f ? 0.0f : (level2 > 1.0f ? 1.0f : level2);
  float dynamics = 1.0f - params.vcaDynamics + params.vcaDynamics * voice.velocity;
  float gain = params.vcaLevel * dynamics * control.volume * voiceGain;
  float hpfCoef = params.hpfHz > 0.0f ? 1.0f / (1.0f + 2.0f * static_cast<float>(M_PI) * params.hpfHz / rate) : 1.0f;
  float gateStep = 1.0f / (gateRampSeconds * rate);

  if (voice.incrementFrom[0] == 0.0f) {
    voice.incrementFrom[0] = increment[0];
    voice.incrementFrom[1] = increment[1];
    voice.cutoffGFrom = g;
  }
  float step = 1.0f / count;
  double wrapped1 = -1.0, wrapped2 = -1.0;
  bool sync1 = params.crossMod == crossSync1, sync2 = params.crossMod == crossSync2;
  bool xmod = params.crossMod == crossXmod;
  for (int i = 0; i < count; i++) {
    // Runs from 1/count to exactly the new value on the last sample, so the next block continues
    // without a step.
    float t = (i + 1) * step;
    float inc1 = voice.incrementFrom[0] + (increment[0] - voice.incrementFrom[0]) * t;
    float inc2 = voice.incrementFrom[1] + (increment[1] - voice.incrementFrom[1]) * t;
    float gNow = voice.cutoffGFrom + (g - voice.cutoffGFrom) * t;
    float a, b;
    // The oscillator that drives the sync is stepped first, so its wrap reaches the other one
    // within the same sample. -1.0 is passed where there is nothing to sync to.
    if (sync2) {
      b = stepDco(voice.dco[1], params.dcoWave[1], inc2, -1.0, &wrapped2);
      a = stepDco(voice.dco[0], params.dcoWave[0], inc1, wrapped2, nullptr);
    } else {
      a = stepDco(voice.dco[0], params.dcoWave[0], inc1, -1.0, &wrapped1);
      // With a at -1 the factor is 0.1 and at 1 it is 1.9, so the raised increment needs the cap
      // again.
      if (xmod) inc2 *= 1.0f + xmodDepth * a;
      b = stepDco(voice.dco[1], params.dcoWave[1], inc2 > maxIncrement ? maxIncrement : inc2, sync1 ? wrapped1 : -1.0, nullptr);
    }
    float mixed = 0.5f * (a * params.mixDco1 + b * level2);
    float filtered = stepLadder(voice.filter, mixed, gNow, params.resonance) * (1.0f + 0.5f * params.resonance);
    if (params.hpfHz > 0.0f) {
      float high = hpfCoef * (voice.hpfState + filtered - voice.hpfLast);
      voice.hpfLast = filtered;
      voice.hpfState = high;
      filtered = high;
    }
    stepEnvelope(voice.env[0]);
    float env2 = stepEnvelope(voice.env[1]);
    if (voice.keyDown) {
      // At 48 kHz the full ramp takes 96 samples. It runs in envelope mode too, though amp then
      // ignores it.
      voice.gateLevel += gateStep;
      if (voice.gateLevel > 1.0f) voice.gateLevel = 1.0f;
    } else {
      voice.gateLevel -= gateStep;
      if (voice.gateLevel < 0.0f) voice.gateLevel = 0.0f;
    }
    float amp = params.vcaGate ? voice.gateLevel : env2;
    out[i] += filtered * amp * gain;
  }
  voice.incrementFrom[0] = increment[0];
  voice.incrementFrom[1] = increment[1];
  voice.cutoffGFrom = g;
  // Gate mode waits for the ramp to reach zero after the key is up, envelope mode for the second
  // envelope to finish.
  bool closed = params.vcaGate ? (!voice.keyDown && voice.gateLevel <= 0.0f) : voice.env[1].stage == stageIdle;
  if (closed) {
    voice.active = false;
    // The first envelope may still be releasing when the VCA closes, so it is stopped together
    // with the voice.
    voice.env[0].stage = stageIdle;
    voice.env[0].level = 0.0f;
  }
}
