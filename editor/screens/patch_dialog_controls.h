// The variable part of one control of the Patch setup dialog (controls 1..7): the
// knobs of its switches and sliders and the text of its value box. Drawing also
// brings a value that is not one of a switch's positions back to a position.
#pragma once

// colour 16: the control's normal look; 0..15: only its arrow heads (1..6) or its
// value text (7), in that colour. Other controls draw nothing.
void drawPatchDialogControl(int colour, int control);
