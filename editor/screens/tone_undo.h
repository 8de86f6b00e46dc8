// Undo, redo and compare on the Edit Tone screen and in the two dialogs over it
// (Patch setup, Tone name). Each operation changes the tone through its history,
// sends the synthesizer what it needs to hold the same tone, redraws what changed
// and sets the flags.
#pragma once

// Ctrl+Z, Ctrl+Y as the keyboard delivers them.
constexpr int keyCtrlY = 25;
constexpr int keyCtrlZ = 26;

// The Edit Tone screen and the Patch setup dialog also take U and Y (either case),
// and the Edit Tone screen X to compare; in the Tone name box those are letters of
// the name, so only the Ctrl keys work there.
bool isUndoKey(int key);
bool isRedoKey(int key);
bool isCompareKey(int key);

// One undo (redo false) or redo on the Edit Tone screen: redraws the changed
// controls and returns the control to make current, the first changed one that has
// a control here, or current when none has.
int undoOnEditScreen(bool redo, int current);

// One undo or redo while a dialog covers the middle of the screen: redraws the
// changed controls the box leaves visible (the box redraws the rest when it
// closes). Returns the first changed patch setting's control of the Patch setup
// dialog (1..7), 0 when none changed, or -1 when there was nothing to undo or redo.
int undoUnderDialog(bool redo);

// X on the Edit Tone screen: switches between the edited tone and the tone as last
// loaded, fetched or saved, sends the whole tone and redraws every control and the
// title's compare mark.
void toggleCompare();
// Any other event while comparing first brings the edited tone back (sent and drawn).
void leaveCompare();

// The title "E D I T" / "T O N E" in its compare colours with "COMPARE" beneath, or
// in its normal look.
void drawCompareMark(bool comparing);
