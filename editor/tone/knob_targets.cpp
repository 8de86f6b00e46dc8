// The knobs' targets: names from the parameter catalogue and the patch settings,
// steps from the controls' own stepping.
#include "editor/tone/knob_targets.h"

#include <cstdio>
#include <strings.h>

#include "editor/tone/param_catalogue.h"
#include "editor/tone/tone_record.h"

namespace {

constexpr int sliderSteps = 128;
constexpr int semitoneSteps = 25;   // -12..+12

// A patch setting: its name and, for a switch, the values of its positions from
// the first; a slider or a box (no positions) takes every value.
struct PatchTarget {
  const char* name;
  int steps;
  int values[6];
};
const PatchTarget patchTargets[patchValueCount] = {
    {"PITCH BEND RANGE", 4, {0, 32, 64, 96}},
    {"PORTAMENTO TIME", sliderSteps, {}},
    {"PORTAMENTO ON/OFF", 2, {0, 64}},
    {"KEY MODE", 6, {0, 1, 2, 4, 5, 6}},
    {"AFTER TOUCH", 4, {0, 1, 2, 4}},
    {"PITCH BEND LFO", sliderSteps, {}},
    {"UNISON DETUNE", sliderSteps, {}},
};

// Where a name is shorter than the section and both caption lines.
struct ShortName {
  int slot;
  const char* name;
};
const ShortName shortNames[] = {{34, "VCF CUTOFF"}};

constexpr int nameLength = 40;
char toneNames[lastToneParameterSlot + 1][nameLength];
bool namesBuilt = false;

bool isToneTarget(int slot) {
  if (slot < 0 || slot > lastToneParameterSlot) return false;
  ParamKind kind = toneParamCatalogue[slot].kind;
  return kind != noControl && kind != nameCell;
}

// The section, then the caption's lines ("DCO" "-1" joined as one word).
void buildToneName(int slot, char* out) {
  for (const ShortName& s : shortNames)
    if (s.slot == slot) {
      snprintf(out, nameLength, "%s", s.name);
      return;
    }
  const ToneParamInfo& p = toneParamCatalogue[slot];
  const char* second = p.caption[1] ? p.caption[1] : "";
  const char* gap = p.caption[1] && p.captionLayout != captionSuffix ? " " : "";
  snprintf(out, nameLength, "%s %s%s%s", p.section, p.caption[0], gap, second);
}

void buildNames() {
  if (namesBuilt) return;
  for (int s = 0; s <= lastToneParameterSlot; s++) toneNames[s][0] = 0;
  for (int s = 0; s <= lastToneParameterSlot; s++)
    if (isToneTarget(s)) buildToneName(s, toneNames[s]);
  namesBuilt = true;
}

}  // namespace

bool isPatchTarget(int slot) { return slot >= firstPatchSlot && slot < firstPatchSlot + patchValueCount; }

bool isKnobTarget(int slot) { return isToneTarget(slot) || isPatchTarget(slot); }

const char* knobTargetName(int slot) {
  if (isPatchTarget(slot)) return patchTargets[slot - firstPatchSlot].name;
  if (!isToneTarget(slot)) return "";
  buildNames();
  return toneNames[slot];
}

int knobTargetNamed(const char* name) {
  for (int s = 0; s < toneRecordSize; s++)
    if (isKnobTarget(s) && strcasecmp(knobTargetName(s), name) == 0) return s;
  return -1;
}

int knobTargetSteps(int slot) {
  if (isPatchTarget(slot)) return patchTargets[slot - firstPatchSlot].steps;
  if (!isToneTarget(slot)) return 0;
  ParamKind kind = toneParamCatalogue[slot].kind;
  if (kind == semitoneBox) return semitoneSteps;
  int positions = switchPositionCount(kind);
  return positions > 0 ? positions : sliderSteps;
}

int knobTargetValue(int slot, int step) {
  int steps = knobTargetSteps(slot);
  if (steps == 0) return 0;
  if (step < 0) step = 0;
  if (step >= steps) step = steps - 1;
  if (steps == sliderSteps) return step;
  if (isPatchTarget(slot)) return patchTargets[slot - firstPatchSlot].values[step];
  ParamKind kind = toneParamCatalogue[slot].kind;
  int v = applyStep(kind, toMin, 0);
  for (int i = 0; i < step; i++) v = applyStep(kind, stepUp, v);
  return v;
}
