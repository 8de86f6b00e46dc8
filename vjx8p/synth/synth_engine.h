// The six voices as the key mode assigns them, the LFO they share, the
// performance controls (bend, lever, after touch, sustain) and the chorus.
#pragma once
#include <cstdint>
#include "vjx8p/synth/chorus.h"
#include "vjx8p/synth/lfo.h"
#include "vjx8p/synth/sound_params.h"
#include "vjx8p/synth/voice.h"

constexpr int voiceCount = 6;
constexpr int noteStackSize = 16;

struct Synth {
  float sampleRate;
  SoundParams params;
  Voice voices[voiceCount];
  Lfo lfo;
  Chorus chorus;
  float bend;             // -1..1
  float lever;            // modulation lever 0..1
  float pressure;         // after touch 0..1
  bool sustainPedal;
  int heldNotes[noteStackSize];   // solo and unison: keys held, newest last
  int heldCount;
  int lastNote;           // where the next portamento starts from (-1: none yet)
  uint32_t clock;         // counts note starts
  int nextVoice;          // poly: where the search for a voice starts
};

void initSynth(Synth& synth, float sampleRate);
void setSynthTone(Synth& synth, const uint8_t tone[soundToneValues], const uint8_t patch[soundPatchValues]);
void synthNoteOn(Synth& synth, int note, int velocity);
void synthNoteOff(Synth& synth, int note);
void synthAllNotesOff(Synth& synth);
void synthSustain(Synth& synth, bool down);
// A channel message for the voices: note on/off, pitch bend, after touch,
// controllers 1 (lever), 64 (sustain), 123 (all notes off).
void synthChannelMessage(Synth& synth, const uint8_t* bytes, int length);
// Renders count samples into left and right (overwritten), -1..1.
void renderSynth(Synth& synth, float* left, float* right, int count);
// True when nothing sounds and nothing is left in the chorus: rendering then
// only clears the buffers.
bool synthSilent(const Synth& synth);
int synthActiveVoices(const Synth& synth);
