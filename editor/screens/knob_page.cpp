// The knobs page, drawn as the help pages are.
#include "editor/screens/knob_page.h"

#include <string>

#include "editor/screens/help_page_parts.h"
#include "editor/tone/knob_map.h"
#include "editor/tone/knob_targets.h"
#include "editor/ui/action_trace.h"
#include "editor/ui/drawing_toolkit.h"
#include "editor/ui/events.h"
#include "editor/ui/input.h"
#include "platform/runtime/service.h"
#include "platform/video/graphics.h"

namespace {

// Two columns of knobs, each a controller and, right of it, its control.
constexpr int columnX[2] = {50, 330};
// Control names start at x 146 and 426, so a name in the left column has 184 pixels before the
// right column begins at 330.
constexpr int controlOffset = 96;
constexpr int listTop = 86, rowHeight = 12, listBottom = 386;
constexpr int rowsPerColumn = (listBottom - listTop) / rowHeight + 1;   // 26: every target fits
constexpr int textSize = 4;
constexpr int hintY = 400, fileLineY = 428;
constexpr int widestFileLine = 70;   // 8x8 characters from x 50 to the frame

void drawController(const char* text, int x, int y) {
  drawEmbossedText(text, x, y, fontSmall, pageFontSize(textSize), colourYellow, colourDarkGrey, colourBrown,
                   justifyLeft);
}
void drawControlName(const char* text, int x, int y) {
  drawEmbossedText(text, x, y, fontSmall, pageFontSize(textSize), colourLightGreen, colourDarkGrey, colourGreen,
                   justifyLeft);
}
void drawProblem(const char* text, int y) {
  drawEmbossedText(text, columnX[0], y, fontSmall, pageFontSize(textSize), colourLightRed, colourDarkGrey, colourRed,
                   justifyLeft);
}
void drawNote(const char* text, int y) {
  drawEmbossedText(text, columnX[0], y, fontSmall, pageFontSize(textSize), colourWhite, colourDarkGrey, colourBlack,
                   justifyLeft);
}

// The rows the knobs take; then the file's unreadable lines, as many as there is
// room for.
void drawList() {
  // n counts only the mapped knobs, so slots without one leave no gaps and the list stands in slot
  // order.
  int n = 0;
  for (int slot = 0; slot < toneRecordSize; slot++) {
    const KnobMapping& m = knobMap.bySlot[slot];
    if (!m.used) continue;
    char controller[knobControllerTextLength];
    knobControllerText(m, controller);
    // The left column fills first: knob 25 is its last row at y 386, and knob 26 starts the right
    // one at y 86. The % 2 keeps the index inside columnX.
    int x = columnX[n / rowsPerColumn % 2], y = listTop + n % rowsPerColumn * rowHeight;
    drawController(controller, x, y);
    drawControlName(knobTargetName(slot), x + controlOffset, y);
    n++;
  }
  // The left column is never the shorter one, so its length decides where the lines about the file
  // begin.
  int row = n < rowsPerColumn ? n : rowsPerColumn;
  if (n == 0) {
    drawNote("No knob learnt yet.", listTop);
    // The note takes row 0 and row 1 stays blank.
    row = 2;
  }
  const int problems = int(knobFileProblems.size());
  for (int i = 0; i < problems; i++, row++) {
    int y = listTop + row * rowHeight;
    // Row 25 at y 386 is the first with no room under it. With 20 knobs and 8 problems, rows 20 to
    // 24 show five of them and row 25 says "... 3 more lines", counting the one it replaces. With
    // 6 problems the sixth is shown there itself.
    bool last = y + rowHeight > listBottom && i + 1 < problems;
    std::string text = last ? "... " + std::to_string(problems - i) + " more lines of " + knobFileName + " skipped"
                            : std::string(knobFileName) + " " + knobFileProblems[size_t(i)] + " - skipped";
    drawProblem(text.c_str(), y);
    if (last || y + rowHeight > listBottom) break;
  }
}

void drawFileLine() {
  drawNote("On Edit Tone or in PATCH, K learns the next knob turned for the current control;", hintY);
  drawNote("K on a control that has one offers to forget it.", hintY + rowHeight);
  std::string path = knobFilePath();
  std::string line = "Kept in " + path;
  if (path.find('/') == std::string::npos) line += ", beside TIMBRIX.INI";
  // "Kept in ..." takes 11 of the 70 characters, leaving the last 59 of the path: the end with the
  // file's name matters more than its beginning.
  if (line.size() > size_t(widestFileLine)) line = "Kept in ..." + path.substr(path.size() - (widestFileLine - 11));
  // Each character of this font is 8 pixels wide, so counting characters is enough to measure the
  // line: 70 of them end at x 610.
  setTextStyle(fontBitmap8x8, 1);
  setTextJustify(justifyLeft, justifyCentreV);
  setColour(colourBlue);
  drawText(columnX[0], fileLineY, line.c_str());
}

void drawKnobPage() {
  drawPageFrame("K N O B S");
  drawList();
  drawFileLine();
  drawOkFooter(panelRaised);
}

}  // namespace

// Returns with the page still on the screen and the mouse hidden; drawing what was under it is
// left to the caller.
void showKnobPage() {
  mouseHide();
  drawKnobPage();
  traceAction("knob page");
  InputEvent e;
  bool armed = false;
  do {
    mouseShow();
    e = pollEvent();
    if (e.key == 0) e.key = translateKey(0);
    if (e.buttons == 0) armed = true;   // a button held from before does not count
  } while (e.key != keyEsc && e.key != keyEnter && !(armed && e.buttons == 1 && insideFooter(e.x, e.y)));
  mouseHide();
  // The button is shown pressed for a moment however the page was closed, by key or by click.
  drawOkFooter(panelPressed);
  waitMillis(100);
}
