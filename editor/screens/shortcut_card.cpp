// The keyboard shortcut card of the Edit Tone screen: the keys that select a
// group of controls on the left, the navigation and value keys on the right,
// between them an etched divider. K on the card shows the knobs page.
#include "editor/screens/help_page_parts.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/knob_page.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

namespace {

// One row of the card: y, the key, what it selects or does; shifted rows get
// "SHIFT+" before the key, and "or" rows the word in the gap of their key text.
struct CardRow {
  int16_t y;
  bool shifted;
  const char* key;
  const char* action;
  bool either = false;
};

const CardRow groupKeys[] = {
    {100, false, "D", "DCO - 1"},     {120, true, "D", "DCO - 2"},     {150, false, "M", "MIXER"},
    {180, false, "F", "V C F"},       {210, false, "A", "V C A"},      {240, false, "E", "ENV - 1"},
    {260, true, "E", "ENV - 2"},      {290, false, "L", "L F O"},      {320, false, "O", "CHORUS"},
    {350, false, "N", "TONE NAME"},   {375, false, "P", "PATCH SETUP"}, {400, false, "R", "RANDOM TONE"},
    {425, false, "C", "CLEAR TONE"},
};

const CardRow navigationKeys[] = {
    {100, false, "TAB RIGHT", "Jump to next item"},  {125, false, "SPACE", "Hold a note / off"},
    {150, false, "LEFT", "Jump to previous item"},  {175, false, "UP      +", "Item value +1", true},
    {200, false, "DOWN    -", "Item value -1", true}, {225, false, "PAGE UP", "Item value +16"},
    {250, false, "PAGE DOWN", "Item value -16"},    {275, false, "HOME", "Max item value"},
    {300, false, "END", "Min item value"},          {325, false, "U  Y  X", "Undo Redo Compare"},
    // J works while the channel mismatch line shows (editor/screens/channel_mismatch.h).
    {350, false, "J", "Use JX-8P`s channel"},       {375, false, "K", "Learn knob / forget"},
    {400, false, "K HERE", "List of knobs"},        {425, false, "ENTER", "(OK Button)"},
};

void drawKey(const char* text, int x, int y) {
  drawEmbossedText(text, x, y, fontSmall, pageFontSize(6), colourYellow, colourDarkGrey, colourBrown, justifyLeft);
}
void drawAction(const char* text, int x, int y) {
  drawEmbossedText(text, x, y, fontSmall, pageFontSize(6), colourLightGreen, colourDarkGrey, colourGreen, justifyLeft);
}
void drawAside(const char* text, int x, int y) {
  drawEmbossedText(text, x, y, fontSmall, pageFontSize(6), colourWhite, colourDarkGrey, colourBlack, justifyLeft);
}

void drawRow(const CardRow& row, int keyX, int actionX) {
  if (row.shifted) drawAside("SHIFT+", 35, row.y);
  drawKey(row.key, keyX, row.y);
  drawAction(row.action, actionX, row.y);
}

void drawEtchedDivider() {
  setColour(colourWhite);
  drawLine(261, 80, 261, 430);
  putPixel(260, 430, colourWhite);
  setColour(colourDarkGrey);
  drawLine(259, 79, 259, 429);
  putPixel(260, 79, colourDarkGrey);
}

}  // namespace

void drawShortcutCard() {
  drawPageFrame("KEYBOARD SHORTCUTS");
  for (unsigned i = 0; i < sizeof groupKeys / sizeof groupKeys[0]; ++i) {
    drawRow(groupKeys[i], 100, 130);
    if (i == 0) {
      drawLogo(55, 25, logoAtRest);
      drawLogo(500, 25, logoAtRest);
    }
  }
  drawEtchedDivider();
  for (const CardRow& row : navigationKeys) {
    drawRow(row, 285, 400);
    if (row.either) drawAside("     or   ", 285, row.y);
  }
  drawOkFooter(0);
}

void showShortcutCard() {
  mouseHide();
  drawShortcutCard();
  mouseSetPos(320, 200);
  InputEvent e;
  bool armed = false;
  do {
    mouseShow();
    e = pollEvent();
    if (e.key == 0) e.key = translateKey(0);
    // As in the footers: a button held from before the card opened does not count.
    if (e.buttons == 0) armed = true;
    if (e.key == 'K' || e.key == 'k') {
      showKnobPage();
      mouseHide();
      drawShortcutCard();
      armed = false;
    }
  } while (e.key != keyEsc && e.key != keyEnter && !(armed && e.buttons == 1 && insideFooter(e.x, e.y)));
  mouseHide();
  drawOkFooter(1);
  waitMillis(100);
}
