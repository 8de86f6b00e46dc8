// The knobs page: every knob learnt, its controller and the control it moves, the
// lines of the knobs' file that could not be read, and where the file is. Opened
// with K from the Edit Tone screen's shortcut card; Esc, Enter or OK closes it.
#pragma once

void showKnobPage();
