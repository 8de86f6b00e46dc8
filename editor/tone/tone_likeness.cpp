// The likeness of two tones: each control's difference, as far as the instrument
// plays it (the position of a switch, the semitone of a tune box), weighed by the
// table below.
#include "editor/tone/tone_likeness.h"

#include <cstdlib>

#include "editor/tone/param_catalogue.h"

// A full difference in each control, grouped as the panel groups them. A semitone
// of TUNE weighs one, FINE TUNE from one end to the other two, an octave of RANGE
// (a third of its span) twenty; a third of the VCF's cutoff about thirteen, a
// third of an envelope time three to seven.
const LikenessWeight likenessWeights[] = {
    // DCO-1: RANGE, WAVEFORM, TUNE, LFO, ENV
    {11, 60, likenessRange},
    {12, 24, likenessAnyChange},
    {13, 24, likenessRange},
    {14, 8, likenessRange},
    {15, 8, likenessRange},
    // DCO-2: RANGE, WAVEFORM, CROSS MOD, TUNE, FINE TUNE, LFO, ENV
    {16, 60, likenessRange},
    {17, 24, likenessAnyChange},
    {18, 20, likenessAnyChange},
    {19, 24, likenessRange},
    {20, 2, likenessRange},
    {21, 8, likenessRange},
    {22, 8, likenessRange},
    // The DCOs' envelope: DYNAMICS, MODE
    {26, 3, likenessRange},
    {27, 4, likenessAnyChange},
    // MIXER: DCO-1, DCO-2, ENV, DYNAMICS, MODE
    {28, 16, likenessRange},
    {29, 16, likenessRange},
    {30, 8, likenessRange},
    {31, 3, likenessRange},
    {32, 4, likenessAnyChange},
    // VCF: HPF, CUTOFF FREQ, RES, LFO, ENV, KEY FOLLOW, DYNAMICS, MODE
    {33, 15, likenessRange},
    {34, 40, likenessRange},
    {35, 20, likenessRange},
    {36, 10, likenessRange},
    {37, 20, likenessRange},
    {38, 6, likenessRange},
    {39, 3, likenessRange},
    {40, 6, likenessAnyChange},
    // VCA: LEVEL, DYNAMICS, MODE (gate or envelope 2)
    {41, 10, likenessRange},
    {42, 3, likenessRange},
    {58, 20, likenessAnyChange},
    // CHORUS
    {43, 10, likenessAnyChange},
    // LFO: WAVEFORM, DELAY TIME, RATE
    {44, 4, likenessAnyChange},
    {45, 4, likenessRange},
    {46, 6, likenessRange},
    // ENVELOPE-1: ATTACK, DECAY, SUSTAIN, RELEASE, KEY FOLLOW
    {47, 16, likenessRange},
    {48, 12, likenessRange},
    {49, 12, likenessRange},
    {50, 10, likenessRange},
    {51, 3, likenessRange},
    // ENVELOPE-2: ATTACK, DECAY, SUSTAIN, RELEASE, KEY FOLLOW
    {52, 20, likenessRange},
    {53, 14, likenessRange},
    {54, 14, likenessRange},
    {55, 12, likenessRange},
    {56, 3, likenessRange},
};
const int likenessWeightCount = int(sizeof likenessWeights / sizeof likenessWeights[0]);

namespace {

constexpr int topValue = 127;   // values above it play as the top of the control
constexpr int semitoneSpan = 24;

// Where a value stands on its control as the instrument plays it, and how many
// steps the control spans.
int measureOf(ParamKind kind, int v, int& span) {
  switch (kind) {
    case switch4:
    case switch3:
    case switch2:
      span = switchPositionCount(kind) - 1;
      return positionOf(kind, v);
    case semitoneBox:
      span = semitoneSpan;
      return std::atoi(semitoneText(v));
    default:
      span = topValue;
      return v > topValue ? topValue : v;
  }
}

}  // namespace

int toneDistance(const uint8_t* a, const uint8_t* b) {
  int distance = 0;
  for (int i = 0; i < likenessWeightCount; i++) {
    const LikenessWeight& w = likenessWeights[i];
    const ParamKind kind = toneParamCatalogue[w.slot].kind;
    int span = 1;
    int difference = std::abs(measureOf(kind, a[w.slot], span) - measureOf(kind, b[w.slot], span));
    if (w.scale == likenessAnyChange && difference) difference = span;
    distance += w.weight * likenessUnit * difference / span;
  }
  return distance;
}
