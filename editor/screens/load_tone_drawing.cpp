// The Load Tone browser's picture: title, legend, the grid of 66 file slots, the
// four buttons, the blinking cursor frame and the help line, and its hit table.
#include "editor/screens/load_bank_listing.h"
#include "editor/screens/load_tone_parts.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/video/graphics.h"

// Lays out and paints the file page, and turns mouse positions into the hit numbers the browser's
// loop acts on. Painting and hit testing take their boxes from slotBox and browserButtons, so a
// moved panel moves its click area too. What a slot shows depends on loadBrowser.page and the
// entries read before. drawLoadBrowserScreen hides the mouse and leaves names out, so its callers
// draw the names and show the mouse afterwards.
const Box browserButtons[browserButtonCount] = {
    {4, 430, 150, 475}, {156, 430, 336, 475}, {342, 430, 522, 475}, {528, 430, 634, 475}};

namespace {

const Box& cancelButton = browserButtons[0];
const Box& nextPageButton = browserButtons[1];
const Box& prevPageButton = browserButtons[2];
const Box& okButton = browserButtons[3];
constexpr int buttonLabelY = 451;
constexpr int buttonLabelSize = 8;

// Slots run left to right, then down. Slot 65 is column 5 of row 10, so its box is 534, 390 to
// 634, 416.
int slotLeft(int slot) { return 4 + 106 * (slot % loadSlotColumns); }
int slotTop(int slot) { return 80 + 31 * (slot / loadSlotColumns); }
Box slotBox(int slot) {
  return {int16_t(slotLeft(slot)), int16_t(slotTop(slot)), int16_t(slotLeft(slot) + 100), int16_t(slotTop(slot) + 26)};
}


void buttonLabel(const char* text, int x, int highlight, int face) {
  drawEmbossedText(text, x, buttonLabelY, fontSmall, buttonLabelSize, highlight, colourDarkGrey, face, justifyCentreH);
}
void greenLabel(const char* text, int x) { buttonLabel(text, x, 10, 2); }
void yellowLabel(const char* text, int x) { buttonLabel(text, x, 14, 6); }
void cyanLabel(const char* text, int x) { buttonLabel(text, x, 11, 3); }

// A line of text with some of its words in yellow: the plain text carries blanks
// where the yellow one has its words.
constexpr int lineTextSize = 6;
// Both strings are centred on x 320, so they must be equally long, trailing blanks included, for
// the yellow words to fall into the gaps. Changing one means padding the other.
void twoToneLine(const char* plain, const char* yellow, int y) {
  drawEmbossedText(plain, 320, y, fontSmall, lineTextSize, colourWhite, colourDarkGrey, colourBlack, justifyCentreH);
  drawEmbossedText(yellow, 320, y, fontSmall, lineTextSize, colourYellow, colourDarkGrey, colourBrown, justifyCentreH);
}

}  // namespace

int hitLoadSlot(int x, int y) {
  for (int s = 0; s < loadSlotsPerPage; s++)
    if (boxHolds(slotBox(s), x, y)) return s;
  const int button = hitTable(browserButtons, browserButtonCount, x, y, -1);
  // This sum relies on browserButtons standing in the order of the hit numbers: index 2, PREV
  // PAGE, gives 66 + 2 = 68.
  return button < 0 ? loadHitNothing : loadHitCancel + button;
}

void drawCursorFrame(int slot, int colour) {
  // Tab or a click can put the cursor on a button or beyond, where there is no slot to frame.
  if (slot < 0 || slot >= loadSlotsPerPage) return;
  setColour(colour);
  // The frame lies 2 pixels inside the panel, so drawing it again in loadFrameErase removes it
  // without touching the panel's edge.
  drawRectangle(slotLeft(slot) + 2, slotTop(slot) + 2, slotLeft(slot) + 98, slotTop(slot) + 24);
}

void drawLoadTitle() {
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  drawEmbossedText("L O A D  T O N E", 320, 28, fontSmall, 12, colourLightCyan, colourDarkGrey, colourCyan,
                   justifyCentreH);
}

void drawLoadSlotPanel(int slot, int pressed) {
  drawOutlinedPanel(slotBox(slot), pressed);
}

void drawLoadSlotPanels() {
  for (int s = 0; s < loadSlotsPerPage; s++) drawLoadSlotPanel(s, panelRaised);
}

void drawLoadSlotName(int slot) {
  // Entries count from 1 and slots from 0: slot 0 of page 1 is entry 1 * 66 + 0 + 1 = 67.
  int n = loadBrowser.page * loadSlotsPerPage + slot + 1;
  const LoadListEntry* e = listingEntry(n);
  if (!e) return;   // an empty entry's eight blanks leave nothing on the panel
  bool current = isCurrentListEntry(*e);
  int face = current ? colourWhite : dimTextFace, shadow = current ? colourBlack : dimTextShadow;
  // The bank colour is chosen last and so wins over the colours for a current entry.
  if (listEntryIsBank(n)) {
    face = bankNameFace;
    shadow = bankNameShadow;
  }
  // The longest cell text is a bracketed bank name, 8 + 2 characters and the terminator, which
  // fits.
  char text[16];
  listEntryCellText(n, text, sizeof text);
  // These positions repeat the 106 by 31 grid of slotLeft and slotTop, and have to change along
  // with it.
  drawShadowText(53 + 106 * (slot % loadSlotColumns), 92 + 31 * (slot / loadSlotColumns), text, face, shadow, fontSmall,
                 5, justifyCentreH, justifyCentreV);
}

void drawLoadPageNames() {
  for (int s = 0; s < loadSlotsPerPage; s++) drawLoadSlotName(s);
}

void drawCancelButton(int pressed) {
  drawOutlinedPanel(cancelButton, pressed);
  cyanLabel("CANCEL", 77);
}

void drawNextPageButton(int pressed) {
  drawOutlinedPanel(nextPageButton, pressed);
  if (pressed) {
    greenLabel("NEXT PAGE", 246);
  } else {
    greenLabel(" EXT PAGE", 246);
    // The shortcut letter goes into the blank the green label leaves for it, 60 to the left of the
    // label's centre; PREV PAGE uses the same offset.
    yellowLabel("N", 186);
  }
}

void drawPrevPageButton(int pressed) {
  drawOutlinedPanel(prevPageButton, pressed);
  if (pressed) {
    greenLabel("PREV PAGE", 432);
  } else {
    greenLabel(" REV PAGE", 432);
    yellowLabel("P", 372);
  }
}

void drawOkButton(int pressed) {
  drawOutlinedPanel(okButton, pressed);
  cyanLabel("OK", 581);
}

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
  // The help borrows the title panel's rectangle, so drawing the title again is enough to remove
  // it.
  drawOutlinedPanel(40, 10, 600, 56, panelRaised);
  twoToneLine("Use the        keys and/or          /          .", "        CURSOR              PAGE UP   PAGE DOWN ",
              23);
  twoToneLine("Loading a tone with   will send it to your JX-8P.", "                    L                            ",
              41);
  waitForKeyOrButton();
  // Keys still waiting would otherwise reach the browser's loop as commands.
  discardWaitingKeys();
  drawLoadTitle();
}
