// The Edit Tone screen's picture: the static panel, one control's variable part
// (knob, box text, name character) or its highlight, the hit test, the buttons and
// the centre dialog box. Screen 1 is the Edit Tone screen, screen 2 the Patch setup
// dialog, which draws and hit-tests its controls through the same operations.
//
// Opening the Edit Tone screen from elsewhere (the main menu's EDIT TONE and NEW
// TONE): call editToneScreen() from editor/screens/edit_tone.h; it clears the
// screen, draws it and runs editTone() to its end.
#pragma once
#include <cstdint>

// Control numbers 0..58 are ToneRecord slots; these are the others.
constexpr int controlOk = 59;
constexpr int controlPatch = 60;
constexpr int controlLogo = 61;
constexpr int controlHelp = 62;
constexpr int controlTitle = 63;
constexpr int controlRandom = 64;
constexpr int controlClear = 65;
constexpr int controlNone = 66;
constexpr int controlAll = 99;   // drawControl: every value-bearing control

// The screens that draw and hit-test controls through these operations.
constexpr int screenEditTone = 1;
constexpr int screenPatchSetup = 2;
// drawControl's colour for a control's normal look (0..15 draw its highlight).
constexpr int controlNormalLook = 16;

// The controls the centre dialog box covers, in the order they are redrawn.
constexpr int redrawUnderDialogCount = 12;
extern const int8_t redrawUnderDialog[redrawUnderDialogCount];

// How drawControlFrame frames a control.
enum FrameClass : uint8_t { frameNone, framePanel, frameTrack, frameBox };
FrameClass frameClassOf(int screen, int control);

// True when control c of the Edit Tone screen has a rectangle (0..66 without the
// slots that have no control: 10, 23, 24, 25, 57).
bool editControlHasRect(int control);

// Sets the pixel (x + c, y + r) in colour for every set cell of the symbol
// (a ParamSymbol of editor/tone/param_catalogue.h other than symNone).
void drawSymbol(int symbol, int x, int y, int colour);

// The whole static picture on a cleared screen, or the same over a screen whose
// middle restoreCentreArea blacked out (frames of redrawUnderDialog only).
enum EditScreenMode { editScreenWhole = 1, editScreenUnderDialog = 2 };
void drawEditScreen(int mode);

void drawControlFrame(int screen, int control, int pressed, int fill, int outlined);
// colour 16: the control's normal look; 0..15: its highlight alone in that colour.
// control 99 draws every value-bearing control of the screen in colour 16.
void drawControl(int colour, int screen, int control);
// A name character reaches one row above its cell's panel, where drawing the next
// one does not erase it: this clears that ring before a cell gets a new character.
void clearNameCellRing(int cell);
// The first control whose rectangle holds (x, y); 66 (screen 1) or 10 (screen 2)
// when none does.
int hitTest(int screen, int x, int y);

// One of the buttons 59, 60, 62, 64, 65, raised (0) or pressed (1), with its label.
void drawButton(int control, int pressed);

void drawCentreDialogBox();
// The box's shadow, frame and title bar, before its body is filled: shared by the
// prompts and the two dialogs that open over the middle of the screen.
void drawCentreBoxOutline();
void restoreCentreArea();
