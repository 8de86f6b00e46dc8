// Power-on contents of the instrument.
#include "vjx8p/jx8p_state.h"
#include <cstring>

// Builds the power-on state from zeros, then sets the few values that must not be zero: name
// blanks, centred tunings, bend range, channel and the system-exclusive switch.
static const uint8_t blank = 0x20;
static const uint8_t centre = 64;
static const int dco1Tune = 13;
static const int dco2Tune = 19;
static const int dco2FineTune = 20;
static const uint8_t defaultBendRange = 96;
static const int patchUnisonDetune = 6;

ToneValues clearedTone() {
  ToneValues tone;
  std::memset(tone.values, 0, sizeof tone.values);
  std::memset(tone.values, blank, toneNameLength);
  tone.values[dco1Tune] = centre;
  tone.values[dco2Tune] = centre;
  tone.values[dco2FineTune] = centre;
  return tone;
}

void clearPatch(uint8_t patch[patchValueCount]) {
  std::memset(patch, 0, patchValueCount);
  patch[0] = defaultBendRange;
  patch[patchUnisonDetune] = centre;
}

void resetState(Jx8pState& state) {
  // Wipes counters and the message log too, so everything non-zero has to be set after this.
  std::memset(&state, 0, sizeof state);
  for (ToneValues& tone : state.memory) tone = clearedTone();
  // Needs the memory cleared first, since it copies tone 1 from there.
  state.edit = state.memory[0];
  clearPatch(state.patch);
  state.currentTone = 0;
  state.channel = 1;
  state.systemExclusive = true;
}
