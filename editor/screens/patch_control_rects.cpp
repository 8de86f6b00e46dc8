// Control rectangles of the Patch setup dialog.
#include "editor/screens/patch_control_rects.h"

const Box patchControlRects[patchControlCount] = {
    {165, 155, 485, 175},  // 0 title bar
    {300, 205, 320, 255},  // 1 PITCH BEND RANGE, four positions
    {180, 205, 200, 305},  // 2 PORTAMENTO TIME, slider
    {180, 310, 200, 340},  // 3 PORTAMENTO ON/OFF, two positions
    {350, 205, 370, 275},  // 4 KEY MODE SELECT, six positions
    {420, 205, 440, 255},  // 5 AFTER TOUCH SELECT, four positions
    {270, 205, 290, 305},  // 6 PITCH BEND LFO, slider
    {350, 310, 380, 340},  // 7 UNISON DETUNE, value box
    {0, 0, 0, 0},          // 8 none
    {450, 310, 480, 340},  // 9 OK button
    {0, 0, 639, 479},      // 10 anywhere else
};
