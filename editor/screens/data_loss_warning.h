// The "ALL DATA WILL BE LOST!!!" warning in front of actions that replace an
// unsaved tone: on the main menu and over the Edit Tone screen when the
// synthesizer sends a tone.
#pragma once

// Discards waiting keys, draws the warning with the prompt over the lower menu and
// returns the key the user presses (an extended key's scan code is read too, and
// the 0 returned).
int showDataLossWarning(const char* prompt);
