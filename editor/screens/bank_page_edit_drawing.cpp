// What the bank page's changes draw: the line of their keys on the status line
// while it has nothing else to say, the legend of a choice in the legend's place, the
// source's steady frame, and the cells that list the banks to choose from.
#include "editor/screens/bank_page_edit_parts.h"

#include "editor/screens/bank_page_edit.h"
#include "editor/screens/bank_page_parts.h"
#include "editor/screens/load_bank_listing.h"
#include "editor/ui/drawing_toolkit.h"
#include "platform/video/graphics.h"

namespace {

constexpr int editKeysSize = 6;
constexpr int legendY = 66;
constexpr int legendSize = 6;
constexpr int textSize = 5;

}  // namespace

void drawBankEditKeys(int y) {
  const char* pieces[] = {"", "P", " : copy   ", "M", " : move   ", "X", " : swap   ", "R", " : rename   ", "U",
                          " : undo"};
  drawKeyLine(pieces, "pkpkpkpkpkp", y, editKeysSize);
}

void drawChoiceLegend(const char* const* pieces, const char* styles) {
  setFillColour(colourLightGrey);
  fillBar(2, 58, 637, 77);
  drawKeyLine(pieces, styles, legendY, legendSize);
}

void drawPickedFrame(int slot) { drawBankCursorFrame(slot, pickedFrameColour); }

void drawBankChoiceCell(int cell, const char* name) {
  const Box box = bankCellBox(cell);
  drawOutlinedPanel(box, panelRaised);
  if (!name[0]) return;
  drawShadowText((box.left + box.right) / 2, (box.top + box.bottom) / 2, name, bankNameFace, bankNameShadow,
                 fontSmall, textSize, justifyCentreH, justifyCentreV);
}
