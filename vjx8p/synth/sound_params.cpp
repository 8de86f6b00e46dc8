// Control values to sound numbers.
#include "vjx8p/synth/sound_params.h"
#include <cmath>

// Translates raw tone and patch bytes into SoundParams in one pass, with no state kept between
// calls. soundParamsOf reads each control at a fixed index and mostly hands it to a helper for its
// kind: a straight 0..1, a squared curve with finer steps near zero, an exponential scale, or a
// switch position. Values above 127 are clamped by unit, while the switch helpers drop the top
// bit.
static float unit(uint8_t v) { return (v > 127 ? 127 : v) / 127.0f; }
static int position4(uint8_t v) { return (v & 0x7F) >> 5; }
// The top quarter is folded into position 2, so 96..127 acts like 64..95.
static int position3(uint8_t v) { int p = (v & 0x7F) >> 5; return p > 2 ? 2 : p; }
static bool upper2(uint8_t v) { return (v & 0x7F) >= 64; }
static float squared(uint8_t v) { float u = unit(v); return u * u; }

// Seconds on an exponential scale from `shortest` at 0 to `longest` at 127.
static float timeScale(uint8_t v, float shortest, float longest) {
  // Equal steps of v multiply the result by equal factors: from 0.1 to 30, v = 64 gives about
  // 1.77.
  return shortest * std::pow(longest / shortest, unit(v));
}

int semitonesOf(uint8_t value) {
  // Lower ends of the 25 value bands, -12 first.
  static const uint8_t bandStart[25] = {0, 8, 12, 16, 20, 24, 32, 36, 40, 44, 48, 52, 56,
                                        72, 76, 80, 84, 88, 92, 96, 104, 108, 112, 116, 120};
  uint8_t v = value & 0x7F;
  // Finds the last band that starts at or below v: 64 lies in 56..71, band 12, and gives 0.
  int band = 0;
  while (band < 24 && v >= bandStart[band + 1]) band++;
  return band - 12;
}

static EnvAmount envAmount(uint8_t depth, uint8_t mode, uint8_t dynamics) {
  return {unit(depth), static_cast<EnvSource>(position4(mode)), position4(dynamics) / 3.0f};
}

SoundParams soundParamsOf(const uint8_t t[soundToneValues], const uint8_t patch[soundPatchValues]) {
  SoundParams p;
  p.dcoOctave[0] = position4(t[11]) - 1;
  p.dcoOctave[1] = position4(t[16]) - 1;
  // The casts rely on the enums listing their values in the order of the switch positions.
  p.dcoWave[0] = static_cast<DcoWave>(position4(t[12]));
  p.dcoWave[1] = static_cast<DcoWave>(position4(t[17]));
  p.dcoSemitones[0] = semitonesOf(t[13]);
  p.dcoSemitones[1] = semitonesOf(t[19]);
  // 0 gives -50 and 127 gives +50; the centre lies between 63 and 64, so neither is exactly zero.
  p.dco2FineCents = ((t[20] & 0x7F) - 63.5f) * (50.0f / 63.5f);
  p.dcoLfoSemitones[0] = squared(t[14]) * 7.0f;
  p.dcoLfoSemitones[1] = squared(t[21]) * 7.0f;
  p.dcoEnvSemitones[0] = squared(t[15]) * 24.0f;
  p.dcoEnvSemitones[1] = squared(t[22]) * 24.0f;
  // Full depth, as the amount is already in dcoEnvSemitones.
  p.dcoEnv = envAmount(127, t[27], t[26]);
  p.crossMod = static_cast<CrossMod>(position4(t[18]));
  p.mixDco1 = unit(t[28]);
  p.mixDco2 = unit(t[29]);
  p.mixEnv = envAmount(t[30], t[32], t[31]);
  static const float hpfSteps[4] = {0.0f, 120.0f, 250.0f, 500.0f};
  p.hpfStep = position4(t[33]);
  p.hpfHz = hpfSteps[p.hpfStep];
  p.cutoffOctaves = unit(t[34]) * 10.3f;
  p.resonance = unit(t[35]) * 4.05f;
  p.vcfLfoOctaves = squared(t[36]) * 4.0f;
  p.vcfEnvOctaves = unit(t[37]) * 9.0f;
  p.vcfEnv = envAmount(127, t[40], t[39]);
  p.vcfKeyFollow = unit(t[38]);
  p.vcaLevel = squared(t[41]);
  p.vcaDynamics = position4(t[42]) / 3.0f;
  p.vcaGate = !upper2(t[58]);
  p.chorusMode = position3(t[43]);
  p.lfoWave = static_cast<LfoWave>(position3(t[44]));
  p.lfoDelaySeconds = squared(t[45]) * 5.0f;
  p.lfoHz = timeScale(t[46], 0.1f, 30.0f);
  for (int e = 0; e < 2; e++) {
    // Each envelope has five bytes in a row: 47..51, then 52..56.
    const uint8_t* v = t + 47 + 5 * e;
    p.env[e].attack = timeScale(v[0], 0.001f, 8.0f);
    p.env[e].decay = timeScale(v[1], 0.002f, 12.0f);
    p.env[e].sustain = unit(v[2]);
    p.env[e].release = timeScale(v[3], 0.002f, 12.0f);
    p.env[e].keyFollow = position4(v[4]) * 0.25f;
  }
  static const float bendRanges[4] = {2.0f, 3.0f, 4.0f, 7.0f};
  p.bendSemitones = bendRanges[position4(patch[0])];
  p.portamentoSeconds = squared(patch[1]) * 2.0f;
  p.portamento = upper2(patch[2]);
  // The codes skip 3, which falls to keyPoly1 like 0 and any unknown value.
  switch (patch[3]) {
    case 1: p.keyMode = keyUnison1; break;
    case 2: p.keyMode = keySolo1; break;
    case 4: p.keyMode = keyPoly2; break;
    case 5: p.keyMode = keyUnison2; break;
    case 6: p.keyMode = keySolo2; break;
    default: p.keyMode = keyPoly1; break;
  }
  switch (patch[4]) {
    case 1: p.afterTouch = touchVibrato; break;
    case 2: p.afterTouch = touchBrilliance; break;
    case 4: p.afterTouch = touchVolume; break;
    default: p.afterTouch = touchOff; break;
  }
  p.bendLfoSemitones = squared(patch[5]) * 2.0f;
  p.unisonDetuneCents = ((patch[6] & 0x7F) - 63.5f) * (50.0f / 63.5f);
  return p;
}
