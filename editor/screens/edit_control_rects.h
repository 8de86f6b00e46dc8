// The rectangles of the Edit Tone screen's controls, one per control number 0..66,
// borders included. The knob of a switch or slider runs inside its rectangle.
#pragma once
#include "editor/ui/box.h"

constexpr int editControlCount = 67;
// Slots without a control (10, 23, 24, 25, 57) hold {-1, -1, -1, -1}, which no
// screen position lies in.
extern const Box editControlRects[editControlCount];
