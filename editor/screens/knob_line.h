// The knob line: where the Edit Tone screen and the PATCH dialog tell what K and
// the knobs do ("CC 74 ch 1 -> VCF CUTOFF"), each in a strip its picture leaves
// empty, in the colours of the COMPARE label.
#pragma once

enum KnobScreen { knobsOnEditTone, knobsOnPatchSetup };

// Clears the screen's strip and draws text there ("" leaves it empty).
void drawKnobLineOn(KnobScreen screen, const char* text);
// Whether text fits the screen's strip (one size down at most).
bool knobLineFits(KnobScreen screen, const char* text);
