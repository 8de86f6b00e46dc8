// What a knob can move: every tone parameter with a control on the Edit Tone
// screen and the seven patch settings of the PATCH dialog, each a ToneRecord slot,
// with its name as the screens show it ("VCF CUTOFF") and the steps a knob's range
// is cut into: a slider's every value, a switch's positions and a TUNE box's
// semitones, each taking an equal part of the knob's turn.
#pragma once

// Whether slot is a knob's target.
bool isKnobTarget(int slot);
// "VCF CUTOFF", "PORTAMENTO TIME"; "" for a slot that is no target.
const char* knobTargetName(int slot);
// The target of that name, letter case aside; -1 when there is none.
int knobTargetNamed(const char* name);
// How many steps the target has (128 for a slider), and the slot value of step
// 0..steps - 1: the value the control itself takes at that position, as its own
// steps up from the bottom give it.
int knobTargetSteps(int slot);
int knobTargetValue(int slot, int step);
// A patch setting's slot (65..71)?
bool isPatchTarget(int slot);
