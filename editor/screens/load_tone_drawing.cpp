// The Load Tone browser's picture: title, legend, the grid of 66 file slots, the
// four buttons, the blinking cursor frame and the help line, and its hit table.
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

namespace {

// Turns slot and button numbers into screen places and back, painting from the same geometry so
// that a click lands on what is seen. The slot positions and the four button rectangles serve both
// the hit test and the panels, while label centres are separate numbers that must be moved by
// hand. Names come from loadBrowser through the listing, which must be read first, and go straight
// onto panels already drawn.
struct LoadButton {
  int x1, y1, x2, y2;
};
const LoadButton cancelButton = {4, 430, 150, 475};
const LoadButton nextPageButton = {156, 430, 336, 475};
const LoadButton prevPageButton = {342, 430, 522, 475};
const LoadButton okButton = {528, 430, 634, 475};
constexpr int buttonLabelY = 451;
constexpr int buttonLabelSize = 8;

// Slots count row by row: slot 65 is column 5, row 10, so its panel starts at (534, 390). Panels
// span 100 by 26 in steps of 106 by 31, which leaves gaps between them.
int slotLeft(int slot) { return 4 + 106 * (slot % loadSlotColumns); }
int slotTop(int slot) { return 80 + 31 * (slot / loadSlotColumns); }

bool inside(const LoadButton& b, int x, int y) { return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2; }

void drawButtonPanel(const LoadButton& b, int pressed) { drawOutlinedPanel(b.x1, b.y1, b.x2, b.y2, pressed); }

void buttonLabel(const char* text, int x, int highlight, int face) {
  drawEmbossedText(text, x, buttonLabelY, fontSmall, buttonLabelSize, highlight, 8, face, justifyCentreH);
}
void greenLabel(const char* text, int x) { buttonLabel(text, x, 10, 2); }
void yellowLabel(const char* text, int x) { buttonLabel(text, x, 14, 6); }
void cyanLabel(const char* text, int x) { buttonLabel(text, x, 11, 3); }

// A line of text with some of its words in yellow: the plain text carries blanks
// where the yellow one has its words.
constexpr int lineTextSize = 6;
// Each text is centred on 320 by itself, so both need the same length or the yellow words slide
// off their blanks.
void twoToneLine(const char* plain, const char* yellow, int y) {
  drawEmbossedText(plain, 320, y, fontSmall, lineTextSize, 15, 8, 0, justifyCentreH);
  drawEmbossedText(yellow, 320, y, fontSmall, lineTextSize, 14, 8, 6, justifyCentreH);
}

}  // namespace

// A slot's hit number is the slot itself, and the button numbers carry on from 66. Edges count as
// inside; a point in a gap, such as (107, 90) between slots 0 and 1, falls through to
// loadHitNothing.
int hitLoadSlot(int x, int y) {
  for (int s = 0; s < loadSlotsPerPage; s++)
    if (x >= slotLeft(s) && x <= slotLeft(s) + 100 && y >= slotTop(s) && y <= slotTop(s) + 26) return s;
  if (inside(cancelButton, x, y)) return loadHitCancel;
  if (inside(nextPageButton, x, y)) return loadHitNextPage;
  if (inside(prevPageButton, x, y)) return loadHitPrevPage;
  if (inside(okButton, x, y)) return loadHitOk;
  return loadHitNothing;
}

void drawCursorFrame(int slot, int colour) {
  // The cursor may also stand on a button or on nothing, 66 and up, where there is no frame to
  // draw.
  if (slot < 0 || slot >= loadSlotsPerPage) return;
  setColour(colour);
  drawRectangle(slotLeft(slot) + 2, slotTop(slot) + 2, slotLeft(slot) + 98, slotTop(slot) + 24);
}

void drawLoadTitle() {
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  drawEmbossedText("L O A D  T O N E", 320, 28, fontSmall, 12, 11, 8, 3, justifyCentreH);
}

void drawLoadSlotPanel(int slot, int pressed) {
  drawOutlinedPanel(slotLeft(slot), slotTop(slot), slotLeft(slot) + 100, slotTop(slot) + 26, pressed);
}

void drawLoadSlotPanels() {
  for (int s = 0; s < loadSlotsPerPage; s++) drawLoadSlotPanel(s, panelRaised);
}

void drawLoadSlotName(int slot) {
  // Entries count from 1: page 2, slot 5 is 2 * 66 + 5 + 1 = 138.
  int n = loadBrowser.page * loadSlotsPerPage + slot + 1;
  const LoadListEntry* e = listingEntry(n);
  if (!e) return;   // an empty entry's eight blanks leave nothing on the panel
  bool current = isCurrentListEntry(*e);
  int face = current ? 15 : 8, shadow = current ? 0 : 7;
  // Set last, so a bank keeps its own colours even when it also counts as current.
  if (listEntryIsBank(n)) {
    face = bankNameFace;
    shadow = bankNameShadow;
  }
  char text[16];
  listEntryCellText(n, text, sizeof text);
  drawShadowText(53 + 106 * (slot % loadSlotColumns), 92 + 31 * (slot / loadSlotColumns), text, face, shadow, fontSmall,
                 5, justifyCentreH, justifyCentreV);
}

// Slots past the last file are left untouched, so names of another page go away only if the panels
// are drawn again first.
void drawLoadPageNames() {
  for (int s = 0; s < loadSlotsPerPage; s++) drawLoadSlotName(s);
}

void drawCancelButton(int pressed) {
  drawButtonPanel(cancelButton, pressed);
  cyanLabel("CANCEL", 77);
}

void drawNextPageButton(int pressed) {
  drawButtonPanel(nextPageButton, pressed);
  if (pressed) {
    greenLabel("NEXT PAGE", 246);
  } else {
    // The blank holds the N's place, so the centred rest stays where the pressed label has it; the
    // yellow N goes 60 left of the centre, 246 - 60 = 186.
    greenLabel(" EXT PAGE", 246);
    yellowLabel("N", 186);
  }
}

void drawPrevPageButton(int pressed) {
  drawButtonPanel(prevPageButton, pressed);
  if (pressed) {
    greenLabel("PREV PAGE", 432);
  } else {
    greenLabel(" REV PAGE", 432);
    yellowLabel("P", 372);
  }
}

void drawOkButton(int pressed) {
  drawButtonPanel(okButton, pressed);
  cyanLabel("OK", 581);
}

// Slot numbers and loadHitNothing draw nothing, so a result of hitLoadSlot can be passed in
// unchecked.
void drawBrowserButton(int hit, int pressed) {
  switch (hit) {
    case loadHitCancel: drawCancelButton(pressed); break;
    case loadHitNextPage: drawNextPageButton(pressed); break;
    case loadHitPrevPage: drawPrevPageButton(pressed); break;
    case loadHitOk: drawOkButton(pressed); break;
    default: break;
  }
}

void drawLoadBrowserScreen() {
  // The pointer is not shown again here; that is left to the caller.
  mouseHide();
  drawGreyPage(0);
  drawLoadTitle();
  drawLoadSlotPanels();
  drawCancelButton(panelRaised);
  drawNextPageButton(panelRaised);
  drawPrevPageButton(panelRaised);
  drawOkButton(panelRaised);
  twoToneLine(" : load tone   : sort by Filename   : sort by Date    : help",
              "L             F                   D                F1       ", 66);
}

void showLoadHelp() {
  // Takes the title panel's own rectangle, so drawLoadTitle is enough to put the screen back.
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  twoToneLine("Use the        keys and/or          /          .", "        CURSOR              PAGE UP   PAGE DOWN ",
              23);
  twoToneLine("Loading a tone with   will send it to your JX-8P.", "                    L                            ",
              41);
  waitForKeyOrButton();
  // Keys still waiting would otherwise reach the browser as commands.
  discardWaitingKeys();
  drawLoadTitle();
}
