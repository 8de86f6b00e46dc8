// The pieces of the Patch setup dialog: its picture, the selection's walk through
// the controls, and what an event does to the selected control.
#pragma once

// Selection numbers with a meaning of their own (controls 1..7 edit patch settings).
constexpr int patchTitleBar = 0;
constexpr int patchTimeSlider = 2;
constexpr int patchDetuneBox = 7;
constexpr int patchOkButton = 9;
constexpr int patchBackground = 10;

// The opening picture: the box, the frames, the dark background, the pointer limits, the
// title, "OK", every caption, scale and bracket, and the controls with their values.
void drawPatchSetupPicture();
// "OK" on its button, drawn again over a pressed button.
void drawPatchOkLabel();

// The selection after Tab or Right, and after Left. Selections outside the table
// (reached by Tab from the background) walk on one by one and never index anything.
int patchSelectionForward(int selection);
int patchSelectionBackward(int selection);

// True for the controls that edit a patch setting.
bool isPatchSettingControl(int selection);
// Sends the setting of control 1..7 (patch parameter control - 1) unless in NO MIDI mode.
void sendPatchSetting(int control);

// What an event does to the selection, given the translated key and the event's
// mouse. Holds and drags run here to their end.
void actOnPatchControl(int selection, int key, int x, int y, int buttons);
