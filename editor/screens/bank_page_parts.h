// The bank page of the Load Tone browser: the 32 tones of one bank file as cells
// with name and slot number, loaded by click or L, written with W, restored into
// the synthesizer with S, captured from it with C and its memory verified with V.
#pragma once
#include <cstdint>

#include "editor/tone/tone_bank.h"
#include "editor/ui/box.h"
#include "editor/ui/events.h"

constexpr int bankCellColumns = 4;
constexpr int bankHitWrite = 32;
constexpr int bankHitRestore = 33;
constexpr int bankHitCapture = 34;
constexpr int bankHitOk = 35;
constexpr int bankHitNothing = 36;
constexpr int bankHitSaveAs = 37;   // N, no button: the captured tones under another name
constexpr int bankHitVerify = 38;   // V, no button: the synthesizer's memory against the bank
constexpr int bankFrameErase = 7;

// How a cell's name is drawn.
enum BankCellLook : uint8_t {
  bankCellPlain = 0,      // as the file holds it
  bankCellCaptured = 1,   // filled by the capture running now
  bankCellAgain = 2,      // filled twice by it
  bankCellSending = 3,    // being sent by a restore
  bankCellMatches = 4,    // read back by a verify: the synthesizer holds this tone
  bankCellDiffers = 5     // read back by a verify: it holds another
};

struct BankPageState {
  char path[600];                   // the bank file
  char title[96];                   // its name as the title shows it, fitted to the title's panel
  ToneBank bank;
  uint8_t look[bankToneCount];
  int cursor;                       // 0..31 a cell, 32..36 as the hit table
  BlinkState blink;                 // the cursor's blink and the latest mouse reading's buttons
  int unsavedTones;                 // captured tones no file holds (their save failed); 0: none
};
extern BankPageState bankPage;

// Drawing and hit table (bank_page_drawing.cpp).
// A line of text pieces centred on x 320, each in its style: 'p' plain white,
// 'k' a key in yellow, 'b' the banks' cyan; in a smaller size when it is wider
// than the page.
void drawKeyLine(const char* const* pieces, const char* styles, int y, int size);
int hitBankCell(int x, int y);
Box bankCellBox(int slot);
void drawBankCursorFrame(int slot, int colour);
void drawBankPageScreen();          // everything, the status line empty
void drawBankCell(int slot, int pressed);
void drawBankButton(int hit, int pressed);
// The line under the cells: colour 12 for trouble, 15 for progress, 11 for hints.
void drawBankStatus(const char* text, int colour);
// A question in a box over the cells, up to three lines; the page is drawn
// again afterwards by the caller.
void drawBankQuestion(const char* line1, const char* line2, const char* line3);

// The page's own pieces (bank_page.cpp) its other modules use.
// A yes/no question as the page asks it: Y is yes; the page is drawn again after.
bool askBankQuestion(const char* line1, const char* line2, const char* line3);
void redrawBankPage();
// The cursor moved by a navigation key's code (translateKey).
void moveBankCursor(int code);
