#pragma once
#include <cstdint>

// Opens the Edit Tone screen (the main menu's EDIT TONE and NEW TONE): hides the
// pointer, clears the screen, draws the whole screen with every control, shows the
// pointer and runs editTone() until OK. The caller redraws itself afterwards.
void editToneScreen();

// The Edit Tone screen's event loop on a screen already drawn: runs until OK (Enter
// or a click on OK), leaving OK drawn pressed.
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

// The logo's sound check, about 4.2 s: four notes while the after-touch mode is
// switched through 1, 2, 4, then the tone's own mode back and all notes off.
// buttons 1 plays keys 60, 64, 67, 72; any other 60, 63, 68, 72.
void soundCheck(int buttons);
