#pragma once
#include <cstdint>

// Opens the Edit Tone screen (the main menu's EDIT TONE and NEW TONE): hides the
// pointer, clears the screen, draws the whole screen with every control, shows the
// pointer and runs editTone() until OK. The caller redraws itself afterwards.
void editToneScreen();

// The Edit Tone screen's event loop on a screen already drawn: runs until OK (Enter
// or a click on OK), leaving OK drawn pressed. The logo's sound check and the
// audition note (Space) sound while it runs (audition_notes.h); none outlives it.
void editTone();

// The ring that Tab and Right walk forward and Left backward: the first name cell
// and every tone parameter once.
constexpr int editFocusCycleLength = 45;
extern const int8_t editFocusCycle[editFocusCycleLength];
// The neighbours in the ring. From a control outside it (the logo, the title area,
// the background) forward leads to 11 (DCO-1 RANGE) and backward to 0, as if the
// outside sat between the two.
int nextInFocusCycle(int control);
int previousInFocusCycle(int control);
