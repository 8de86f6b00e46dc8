// How far apart two tones sound: a distance over their 59 values that counts each
// control by how much a listener hears it. The octave of an oscillator, its
// waveform, the filter and the envelopes weigh much; fine tune, key follow and
// dynamics little; the name nothing. Switch values count by the position they
// stand at, so two values the instrument plays alike are no distance apart.
#pragma once
#include <cstdint>

// How a difference in one control is counted.
enum LikenessScale : uint8_t {
  likenessRange,      // by how far apart on its range: a slider, a tune box, a switch of levels
  likenessAnyChange,  // any other position is a different sound: a waveform, a mode
};

// One control and what a difference across its whole range weighs.
struct LikenessWeight {
  uint8_t slot;        // its place among the 59 values
  uint8_t weight;
  LikenessScale scale;
};
extern const LikenessWeight likenessWeights[];
extern const int likenessWeightCount;

// What one unit of weight counts in toneDistance, so that a part of a range counts
// in whole numbers.
constexpr int likenessUnit = 100;

// The distance between two tones' 59 values (name and tone parameters): 0 when
// they sound the same, likenessUnit times the weights at most.
int toneDistance(const uint8_t* a, const uint8_t* b);
