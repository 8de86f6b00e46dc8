// The value readout: the value of the current control as text, drawn in a strip
// each screen leaves empty (Edit Tone: above the logo; the PATCH dialog: between
// the PORTAMENTO switch and UNISON DETUNE). Sliders show 0..127, the TUNE boxes
// semitones, FINE TUNE and UNISON DETUNE their scale, switches the name of their
// position. Controls without a value (buttons, name cells) clear the strip.
#pragma once

constexpr int valueTextLength = 16;

// The text for control c of the Edit Tone screen (a ToneRecord slot) or of the
// PATCH dialog (1..7); empty for a control without a value.
void editValueText(int control, char text[valueTextLength]);
void patchValueText(int control, char text[valueTextLength]);

// Clear the strip and draw the control's value; the trace names each new text
// once ("value <text>", "value gone"). Leaves the drawing state drawControl leaves.
void showEditValue(int control);
void showPatchValue(int control);
// Edit Tone: the last control shown, drawn again (after its value moved elsewhere).
void refreshEditValue();
// What the readout shows now; empty for nothing.
const char* valueReadoutText();
