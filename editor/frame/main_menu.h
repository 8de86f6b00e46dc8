// The main menu: eight buttons that lead to every part of the editor, the MIDI
// channel button, and the loop that dispatches keys and clicks (the warning in
// front of actions that replace an unsaved tone is editor/screens/data_loss_warning).
#pragma once
#include <cstdint>

#include "editor/ui/box.h"
#include "editor/ui/events.h"

// One button of the menu and the box it is clicked in; the captions are centred on (captionX, captionY). The caption at rest leaves gaps
// where the hot letters go, drawn in their own colours at hotX (same y).
struct MainMenuButton {
  Box box;
  const char* restCaption;
  const char* pressedCaption;
  int16_t captionX, captionY;
  const char* hotLetters;   // one character per hot letter ("" for none)
  int16_t hotX[2];
};

// Indices 0..7 the buttons in the order LOAD, SAVE, EDIT, NEW, GET, MIDI CHANNEL,
// HELP / INFOS, QUIT; index 8 is the rest of the screen.
enum MainMenuAction {
  menuLoadTone = 0, menuSaveTone, menuEditTone, menuNewTone, menuGetTone,
  menuMidiChannel, menuHelpInfos, menuQuit, menuBackground,
  menuNone = -1,
  menuConnectionCheck = 10,   // key T; no button
  menuTakeSynthChannel = 11   // key U, while the channel mismatch line shows; no button
};
constexpr int mainMenuButtonCount = 9;
extern const MainMenuButton mainMenuButtons[mainMenuButtonCount];

void drawMainMenu();
// Reads the MIDI cable's state about once a second and redraws the menu's MIDI
// line when its text changed (the menu's wait calls it).
void watchLinkState();
// Index of the first rectangle that holds (x, y), edges included; 9 when none does.
int hitMainMenu(int x, int y);
// All notes off on the old channel, then the channel one down (the event a right
// click) or one up (key M, left button), wrapping 1..16, shown on the button.
void changeMidiChannel(const InputEvent& e);

// The action a key asks for (F1 arrives as 0 followed by its scan code, which
// this reads), or menuNone.
int menuActionForKey(int key);
// The action a mouse state asks for: the button under the pointer when exactly
// one mouse button is down; index 8 and menuNone do nothing.
int menuActionForMouse(int x, int y, int buttons);
// Carries out one action of the table (index 8 and menuNone do nothing); e is the
// event that asked for it.
void runMenuAction(int action, const InputEvent& e);
// Waits for keys and clicks and runs their actions until editorState.confirmQuit is set.
// The window's close button counts as QUIT.
void runMainMenu();
