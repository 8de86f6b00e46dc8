// The tone's values turned into the numbers the voices work with. Where the
// instrument's own curve of a control is not known, the curve here is a musical
// choice (see docs/vjx8p.md).
#pragma once
#include <cstdint>

enum DcoWave { waveNoise, waveSquare, wavePulse, waveSaw };
enum CrossMod { crossOff, crossSync1, crossSync2, crossXmod };
enum EnvSource { envTwoInverted, envTwoNormal, envOneInverted, envOneNormal };
enum LfoWave { lfoRandom, lfoSquare, lfoSine };
enum KeyMode { keyPoly1, keyUnison1, keySolo1, keyPoly2, keyUnison2, keySolo2 };
enum AfterTouchTarget { touchOff, touchVibrato, touchBrilliance, touchVolume };

struct EnvelopeTimes {
  float attack, decay, sustain, release;   // seconds, seconds, level 0..1, seconds
  float keyFollow;                         // octaves of time change per octave of key
};

struct EnvAmount {
  float depth;          // 0..1 of the control's full scale
  EnvSource source;
  float dynamics;       // 0 (off) .. 1: how much velocity scales the amount
};

struct SoundParams {
  int dcoOctave[2];           // -1 (16'), 0 (8'), 1 (4'), 2 (2')
  DcoWave dcoWave[2];
  int dcoSemitones[2];        // TUNE, -12..+12
  float dco2FineCents;        // FINE TUNE, -50..+50
  float dcoLfoSemitones[2];   // vibrato depth
  float dcoEnvSemitones[2];   // pitch envelope depth (both DCOs share source and dynamics)
  EnvAmount dcoEnv;
  CrossMod crossMod;
  float mixDco1, mixDco2;     // 0..1
  EnvAmount mixEnv;           // envelope on the DCO-2 level
  int hpfStep;                // 0..3
  float hpfHz;                // 0: no high-pass
  float cutoffOctaves;        // CUTOFF as octaves above the filter's lowest frequency
  float resonance;            // ladder feedback 0..4 (4 rings on its own)
  float vcfLfoOctaves;
  float vcfEnvOctaves;
  EnvAmount vcfEnv;
  float vcfKeyFollow;         // 0..1 octave per octave
  float vcaLevel;             // 0..1 gain
  float vcaDynamics;          // 0..1
  bool vcaGate;               // VCA driven by a gate instead of envelope 2
  int chorusMode;             // 0 off, 1, 2
  LfoWave lfoWave;
  float lfoDelaySeconds;
  float lfoHz;
  EnvelopeTimes env[2];
  // Patch settings.
  float bendSemitones;
  float portamentoSeconds;    // time constant of the glide
  bool portamento;
  KeyMode keyMode;
  AfterTouchTarget afterTouch;
  float bendLfoSemitones;     // vibrato depth brought in by the modulation lever
  float unisonDetuneCents;    // spread between unison voices, -50..+50
};

constexpr int soundToneValues = 59;
constexpr int soundPatchValues = 7;
SoundParams soundParamsOf(const uint8_t tone[soundToneValues], const uint8_t patch[soundPatchValues]);

// The text the editor shows for a semitone value, as a number -12..+12.
int semitonesOf(uint8_t value);
