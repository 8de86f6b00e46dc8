// One of the six voices: two DCOs, mixer, high-pass, ladder low-pass, VCA and
// its two envelopes.
#pragma once
#include <cstdint>
#include "vjx8p/synth/dco.h"
#include "vjx8p/synth/envelope.h"
#include "vjx8p/synth/ladder_filter.h"
#include "vjx8p/synth/sound_params.h"

constexpr int controlBlock = 16;   // samples between updates of pitch, cutoff and levels

// What all voices share in one control block.
struct VoiceControl {
  float lfo;              // -1..1
  float pitchOffset;      // semitones: bend and lever / after-touch vibrato
  float brillianceOctaves;
  float volume;           // after-touch volume factor
  float sampleRate;
};

struct Voice {
  bool active;            // sounding (its VCA is open or releasing)
  bool keyDown;           // gate on: key held or held by the sustain pedal
  bool sustained;         // released while the pedal was down
  int note;
  float velocity;         // 0..1
  float pitch;            // semitones, glides to `note` with portamento
  float detuneCents;
  uint32_t startedAt;     // for choosing which voice to take
  Dco dco[2];
  Envelope env[2];
  float gateLevel;        // the VCA's gate mode: a short ramp against clicks
  LadderFilter filter;
  float hpfState, hpfLast;
  float lfoSeconds;       // time since the note began, for the LFO delay
  float incrementFrom[2], cutoffGFrom;   // last control block's values, interpolated from
};

void initVoice(Voice& voice, int index);
// Starts a note, its pitch gliding from `fromPitch` (semitones; below 0: no
// glide). retrigger: envelopes and the LFO delay start again (they go on when a
// solo or unison voice only changes its note).
void startVoice(Voice& voice, const SoundParams& params, int note, float velocity, float fromPitch, bool retrigger,
                float sampleRate, uint32_t now);
void releaseVoice(Voice& voice);
// Adds `count` (at most controlBlock) samples of the voice to out.
void renderVoice(Voice& voice, const SoundParams& params, const VoiceControl& control, float* out, int count);
