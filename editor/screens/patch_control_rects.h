// The rectangles of the Patch setup dialog's controls 0..10, both corners included.
// Control k (1..7) edits the patch setting k - 1; 9 is OK; 10 is the whole screen.
#pragma once
#include "editor/screens/edit_control_rects.h"

constexpr int patchControlCount = 11;
extern const Box patchControlRects[patchControlCount];
